#include "platform/amf/Input.h"

#include <algorithm>

namespace parlobox::amf {

namespace {

/// The item that `key` names in an array of `size` items, or -1. Only the plain decimal form is an index: "01" and
/// "+1" are names, as they are to a Flash reader.
qsizetype indexIn(const QString& key, qsizetype size) {
    if (key.isEmpty() || (key.size() > 1 && key.front() == '0'))
        return -1;
    qsizetype index = 0;
    for (const QChar digit : key) {
        index = index * 10 + (digit.unicode() - '0');
        if (digit < '0' || digit > '9' || index >= size)
            return -1;
    }
    return index;
}

} // namespace

void Input::continueWith(QByteArrayView data) {
    m_data = data;
    m_position = 0;
}

QByteArrayView Input::take(qsizetype size) {
    if (size > remaining())
        throw Malformed{"truncated data"};
    m_position += size;
    return m_data.sliced(m_position - size, size);
}

bool Input::skip(quint8 byte) {
    if (remaining() == 0 || static_cast<quint8>(m_data[m_position]) != byte)
        return false;
    ++m_position;
    return true;
}

QString Input::readText(qsizetype size) {
    const QString text = QString::fromUtf8(take(size));
    charge(text.size());
    return text;
}

void Input::addMember(Object& object, QString key, Value value) {
    if (object.size() == MAX_MEMBERS)
        throw Malformed{"too many members"};
    charge(sizeof(Object::Member));
    object.append(std::move(key), std::move(value));
}

Value Input::listIfIndexed(Object record) {
    const auto size = static_cast<qsizetype>(record.size());
    List items(size);
    std::vector<bool> taken(size);
    for (const auto& [key, value] : record) {
        const qsizetype index = indexIn(key, size);
        // With a name given twice, some index is missing.
        if (index < 0 || taken[index])
            return record;
        taken[index] = true;
        items[index] = value;
    }
    return items;
}

void Input::charge(std::size_t bytes) {
    m_expanded += bytes;
    if (m_expanded > MAX_EXPANDED_BYTES)
        throw Malformed{"data expands too far"};
}

void Input::reach(int depth) {
    if (depth > MAX_DEPTH)
        throw Malformed{"nested too deeply"};
    m_deepest = std::max(m_deepest, depth);
}

Value ReferenceTable::resolve(quint32 index) {
    if (index >= m_entries.size())
        throw Malformed{"bad object reference"};
    const Entry& entry = m_entries[index];
    if (!entry.value) {
        if (m_input.m_cycles == Cycles::Refuse)
            throw Malformed{"cyclic reference"};
        m_input.charge(sizeof(Object) + sizeof(Object::Member));
        return Object{{"$ref", index}};
    }
    m_input.charge(entry.size);
    m_input.reach(m_input.m_depth + entry.height);
    return *entry.value;
}

ReferenceTable::Opening ReferenceTable::open() {
    const Opening opening{m_entries.size(), m_input.m_expanded, std::exchange(m_input.m_deepest, 0)};
    m_input.reach(++m_input.m_depth);
    m_input.charge(sizeof(Entry) + sizeof(Object));
    m_entries.emplace_back();
    return opening;
}

Value ReferenceTable::close(const Opening& opening, Value value) {
    --m_input.m_depth;
    m_entries[opening.index] = {value, m_input.m_expanded - opening.expanded, m_input.m_deepest - m_input.m_depth};
    m_input.reach(opening.deepest);
    return value;
}

} // namespace parlobox::amf
