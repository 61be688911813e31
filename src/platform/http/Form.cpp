#include "platform/http/Form.h"

#include <QByteArrayList>

#include <algorithm>

namespace parlobox {

namespace {

QString decode(QByteArray encoded) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.replace('+', ' ')));
}

} // namespace

Form Form::parse(const QByteArray& encoded) {
    Form form;
    for (const QByteArray& field : encoded.split('&')) {
        if (field.isEmpty())
            continue;
        const qsizetype equals = field.contains('=') ? field.indexOf('=') : field.size();
        form.m_fields.emplace_back(decode(field.left(equals)), decode(field.mid(equals + 1)));
    }
    return form;
}

QByteArray Form::encode() const {
    QByteArrayList encoded;
    for (const auto& [name, value] : m_fields)
        encoded.append(name.toUtf8().toPercentEncoding() + '=' + value.toUtf8().toPercentEncoding());
    return encoded.join('&');
}

Form& Form::set(const QString& name, const QString& value) {
    const auto field = std::ranges::find(m_fields, name, &Field::first);
    if (field == m_fields.end())
        m_fields.emplace_back(name, value);
    else
        field->second = value;
    return *this;
}

Form& Form::merge(const Form& other) {
    for (const auto& [name, value] : other)
        set(name, value);
    return *this;
}

QString Form::value(const QString& name) const {
    const auto field = std::ranges::find(m_fields, name, &Field::first);
    return field == m_fields.end() ? QString() : field->second;
}

bool Form::contains(const QString& name) const {
    return std::ranges::find(m_fields, name, &Field::first) != m_fields.end();
}

} // namespace parlobox
