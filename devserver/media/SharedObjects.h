#pragma once

#include "platform/amf/Value.h"

#include <QObject>

namespace parlobox::devserver {

/// The shared objects of one room. Each is made on first use and keeps its slots for as long as this set lives.
class SharedObjects : public QObject {
public:
    Object data(const QString& name) const;
    /// Changes a slot on the server's own account, and tells every client of the object.
    void set(const QString& name, const QString& slot, const Value& value);
    void remove(const QString& name, const QString& slot);
};

} // namespace parlobox::devserver
