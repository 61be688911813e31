#pragma once

#include "platform/amf/Value.h"

#include <QHash>

#include <optional>

namespace parlobox {

/// Small records that outlive the program, one JSON file for each name. Failures are never reported: a damaged
/// file reads as no record, and a record that cannot be written is kept in memory for the run.
class ShareObjUtil {
public:
    explicit ShareObjUtil(QString folder) : m_folder(std::move(folder)) {}

    std::optional<Object> getLocalShareObj(const QString& name) const;
    void setLocalShareObj(const QString& name, const Object& record);
    void clearLocalShareObj(const QString& name);

    /// Changes some members of a record, provided it exists.
    void update(const QString& name, const Object& changes);

private:
    QString pathOf(const QString& name) const;
    bool write(const QString& name, const Object& record) const;

    QString m_folder;
    QHash<QString, std::optional<Object>> m_unwritten;
};

} // namespace parlobox
