#include "platform/amf/Codec.h"
#include "platform/amf/Markers.h"

#include <QtEndian>

#include <cmath>

namespace parlobox::amf {

namespace {

constexpr qsizetype MAX_SHORT_STRING = 0xffff;

bool isAmf3Integer(double number) {
    const bool negativeZero = number == 0 && std::signbit(number);
    return number >= -INTEGER_SIGN && number < INTEGER_SIGN && number == std::trunc(number) && !negativeZero;
}

} // namespace

template <typename T>
void Writer::put(T number) {
    if constexpr (std::is_enum_v<T>) {
        m_bytes.append(static_cast<char>(number));
    } else {
        char bytes[sizeof(T)];
        qToBigEndian(number, bytes);
        m_bytes.append(bytes, sizeof(T));
    }
}

void Writer::putU29(quint32 number) {
    // The last of four bytes carries eight bits, every other byte seven.
    const int leadingBytes = (number >= 1 << 7) + (number >= 1 << 14) + (number >= 1 << 21);
    const int lastBits = leadingBytes == 3 ? 8 : 7;
    for (int byte = leadingBytes - 1; byte >= 0; --byte)
        put<quint8>(number >> (lastBits + 7 * byte) | 0x80);
    put<quint8>(number & ((1 << lastBits) - 1));
}

void Writer::writeAmf0(const Value& value) {
    switch (value.type()) {
    case Value::Type::Undefined:
        return put(Amf0::Undefined);
    case Value::Type::Null:
        return put(Amf0::Null);
    case Value::Type::Boolean:
        put(Amf0::Boolean);
        return put<quint8>(value.toBool());
    case Value::Type::Number:
        put(Amf0::Number);
        return put(value.toNumber());
    case Value::Type::String:
        return writeAmf0String(value.toString().toUtf8());
    case Value::Type::Date:
        put(Amf0::Date);
        put(value.toNumber());
        return put<quint16>(0);
    case Value::Type::Xml:
        put(Amf0::XmlDocument);
        return writeLongBytes(value.toString().toUtf8());
    case Value::Type::Bytes:
        return writeSwitched(value);
    case Value::Type::List:
        return writeAmf0List(value.items());
    case Value::Type::Object:
        return writeAmf0Object(value.object());
    }
}

void Writer::writeSwitched(const Value& value) {
    put(Amf0::Switch);
    writeAmf3(value);
}

void Writer::writeKey(const QString& key) {
    const QByteArray utf8 = key.toUtf8().left(MAX_SHORT_STRING);
    put<quint16>(utf8.size());
    m_bytes.append(utf8);
}

void Writer::writeAmf0String(const QByteArray& utf8) {
    if (utf8.size() > MAX_SHORT_STRING) {
        put(Amf0::LongString);
        return writeLongBytes(utf8);
    }
    put(Amf0::String);
    put<quint16>(utf8.size());
    m_bytes.append(utf8);
}

void Writer::writeAmf0List(const List& items) {
    put(Amf0::StrictArray);
    put<quint32>(items.size());
    for (const Value& item : items)
        writeAmf0(item);
}

void Writer::writeAmf0Object(const Object& object) {
    if (object.className().isEmpty()) {
        put(Amf0::Object);
    } else {
        put(Amf0::TypedObject);
        writeKey(object.className());
    }
    for (const auto& [key, value] : object) {
        writeKey(key);
        writeAmf0(value);
    }
    writeKey({});
    put(Amf0::ObjectEnd);
}

void Writer::writeLongBytes(const QByteArray& bytes) {
    put<quint32>(bytes.size());
    m_bytes.append(bytes);
}

void Writer::writeAmf3(const Value& value) {
    switch (value.type()) {
    case Value::Type::Undefined:
        return put(Amf3::Undefined);
    case Value::Type::Null:
        return put(Amf3::Null);
    case Value::Type::Boolean:
        return put(value.toBool() ? Amf3::True : Amf3::False);
    case Value::Type::Number:
        return writeAmf3Number(value.toNumber());
    case Value::Type::String:
        put(Amf3::String);
        return writeAmf3String(value.toString());
    case Value::Type::Date:
        put(Amf3::Date);
        putU29(INLINE_VALUE);
        return put(value.toNumber());
    case Value::Type::Xml:
        put(Amf3::Xml);
        return writeInlineBytes(value.toString().toUtf8());
    case Value::Type::Bytes:
        put(Amf3::ByteArray);
        return writeInlineBytes(value.bytes());
    case Value::Type::List:
        return writeAmf3List(value.items());
    case Value::Type::Object:
        // An empty key would end the dynamic members early.
        if (value.object().className().isEmpty() && !value.object().contains(""))
            return writeDynamicObject(value.object());
        return writeSealedObject(value.object());
    }
}

void Writer::writeAmf3Number(double number) {
    if (isAmf3Integer(number)) {
        put(Amf3::Integer);
        putU29(static_cast<qint32>(number) & (2 * INTEGER_SIGN - 1));
    } else {
        put(Amf3::Double);
        put(number);
    }
}

void Writer::writeAmf3String(const QString& text) {
    if (const auto known = m_strings.constFind(text); known != m_strings.cend())
        return putU29(*known << 1);
    const QByteArray utf8 = text.toUtf8();
    if (!utf8.isEmpty())
        m_strings.insert(text, static_cast<quint32>(m_strings.size()));
    writeInlineBytes(utf8);
}

void Writer::writeAmf3List(const List& items) {
    put(Amf3::Array);
    putU29(items.size() << 1 | INLINE_VALUE);
    writeAmf3String({});
    for (const Value& item : items)
        writeAmf3(item);
}

void Writer::writeSealedObject(const Object& object) {
    put(Amf3::Object);
    putU29(object.size() << 4 | INLINE_TRAITS | INLINE_VALUE);
    writeAmf3String(object.className());
    for (const Object::Member& member : object)
        writeAmf3String(member.first);
    for (const Object::Member& member : object)
        writeAmf3(member.second);
}

void Writer::writeDynamicObject(const Object& object) {
    put(Amf3::Object);
    putU29(DYNAMIC | INLINE_TRAITS | INLINE_VALUE);
    writeAmf3String({});
    for (const auto& [key, value] : object) {
        writeAmf3String(key);
        writeAmf3(value);
    }
    writeAmf3String({});
}

void Writer::writeInlineBytes(const QByteArray& bytes) {
    putU29(bytes.size() << 1 | INLINE_VALUE);
    m_bytes.append(bytes);
}

} // namespace parlobox::amf
