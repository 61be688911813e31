#pragma once

#include "platform/amf/Value.h"

#include <QDomElement>

#include <optional>
#include <vector>

namespace parlobox {

/// An element whose children carry named values. A child that is not there reads as an empty one.
class XmlElement {
public:
    XmlElement() = default;

    /// The root element, or nothing when the document is not well-formed.
    static std::optional<XmlElement> parse(const QByteArray& document);

    bool has(const QString& name) const { return !m_element.firstChildElement(name).isNull(); }
    XmlElement child(const QString& name) const { return {m_document, m_element.firstChildElement(name)}; }
    std::vector<XmlElement> children(const QString& name) const;
    QString attribute(const QString& name) const { return m_element.attribute(name); }

    QString text(const QString& name) const { return m_element.firstChildElement(name).text().trimmed(); }
    /// Like text(), with "null" and "undefined" read as "".
    QString cleanText(const QString& name) const;
    double number(const QString& name) const { return toNumber(cleanText(name)); }
    int whole(const QString& name) const { return toInt(number(name)); }

    /// The children's texts by name; unlike the accessors above it tells a missing child from an empty one.
    Object toObject() const;

private:
    XmlElement(const QDomDocument& document, const QDomElement& element) : m_document(document), m_element(element) {}

    QDomDocument m_document;
    QDomElement m_element;
};

} // namespace parlobox
