#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace parlobox {

/// Form variables, in the order they were set. QUrlQuery will not do: it leaves "+" and "%xx" in a value alone.
class Form {
public:
    using Field = std::pair<QString, QString>;

    Form() = default;
    Form(std::initializer_list<Field> fields) : m_fields(fields) {}

    /// Reads a query string or a form body.
    static Form parse(const QByteArray& encoded);
    QByteArray encode() const;

    /// A name that is already there keeps its place.
    Form& set(const QString& name, const QString& value);
    /// Sets every field of `other`.
    Form& merge(const Form& other);
    /// "" for a name that is not there.
    QString value(const QString& name) const;
    bool contains(const QString& name) const;

    bool isEmpty() const { return m_fields.empty(); }
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }
    bool operator==(const Form&) const = default;

private:
    std::vector<Field> m_fields;
};

} // namespace parlobox
