#include "client/core/XmlElement.h"

#include "client/core/StringUtil.h"

#include <QXmlStreamReader>

namespace parlobox {

namespace {

/// QDom walks and frees a tree by recursion, so a reply nested deeply enough would overflow the stack.
bool isShallow(const QByteArray& document) {
    constexpr int MAX_DEPTH = 100;
    QXmlStreamReader reader(document);
    int depth = 0;
    while (!reader.atEnd() && depth <= MAX_DEPTH) {
        reader.readNext();
        depth += int(reader.isStartElement()) - int(reader.isEndElement());
    }
    return depth <= MAX_DEPTH;
}

} // namespace

std::optional<XmlElement> XmlElement::parse(const QByteArray& document) {
    QDomDocument tree;
    if (!isShallow(document) || !tree.setContent(document))
        return std::nullopt;
    return XmlElement(tree, tree.documentElement());
}

std::vector<XmlElement> XmlElement::children(const QString& name) const {
    std::vector<XmlElement> found;
    for (auto each = m_element.firstChildElement(name); !each.isNull(); each = each.nextSiblingElement(name))
        found.push_back({m_document, each});
    return found;
}

QString XmlElement::cleanText(const QString& name) const {
    return replaceNull(text(name));
}

Object XmlElement::toObject() const {
    Object members;
    // Backwards, since an Object reads the last of two equal keys and text() the first.
    for (auto each = m_element.lastChildElement(); !each.isNull(); each = each.previousSiblingElement())
        members.append(each.tagName(), each.text().trimmed());
    return members;
}

} // namespace parlobox
