/*
 * Decodes AMF3 values from m_input, one marker byte at a time, calling read() again for whatever
 * is nested. Strings, objects and traits each have a table that later references index, so
 * everything must be read in stream order and entered even if its value is dropped. Bad references
 * and unknown markers throw Malformed. Sizes are charged to m_input also where a reference repeats
 * data without sending it again.
 */
#include "platform/amf/Amf3Decoder.h"

#include <algorithm>

namespace parlobox::amf {

namespace {

/// The externalizable classes whose body is a single value.
constexpr const char* WRAPPERS[] = {"flex.messaging.io.ArrayCollection", "flex.messaging.io.ArrayList",
                                    "flex.messaging.io.ObjectProxy"};

/// A peer's text ends up in the log, where it must neither run on nor forge lines.
QString printable(const QString& text) {
    // The cut comes before the encoding, so the result can be longer than 100 characters: a line
    // break alone becomes %0A.
    return QString::fromLatin1(text.left(100).toUtf8().toPercentEncoding("$"));
}

} // namespace

Value Amf3Decoder::read() {
    const auto marker = Amf3{m_input.read<quint8>()};
    switch (marker) {
    case Amf3::Undefined:
        return {};
    case Amf3::Null:
        return nullptr;
    case Amf3::False:
    case Amf3::True:
        return marker == Amf3::True;
    case Amf3::Integer:
        // Extends the sign of a 29-bit number: 0x1FFFFFFF becomes -1, while small positive numbers
        // stay as they are.
        return (static_cast<qint32>(readU29()) ^ INTEGER_SIGN) - INTEGER_SIGN;
    case Amf3::Double:
        return m_input.read<double>();
    case Amf3::String:
        return readString();
    default:
        return readReferable(marker);
    }
}

// Up to three bytes give 7 bits each, with the high bit meaning that more follow; a fourth gives
// all 8, which makes 29. The bytes 0x81 0x00 give 128.
quint32 Amf3Decoder::readU29() {
    quint32 number = 0;
    for (int count = 0; count < 3; ++count) {
        const auto byte = m_input.read<quint8>();
        number = number << 7 | (byte & 0x7f);
        if (byte < 0x80)
            return number;
    }
    return number << 8 | m_input.read<quint8>();
}

// The lowest bit of the header tells text from reference: 0x07 announces 3 bytes of text, 0x02
// means entry 1 of the table.
QString Amf3Decoder::readString() {
    const quint32 header = readU29();
    const qsizetype sizeOrIndex = header >> 1;
    if (header & INLINE_VALUE) {
        const QString text = m_input.readText(sizeOrIndex);
        // AMF3 never refers to the empty string, so entering it would shift every later index.
        if (sizeOrIndex > 0)
            m_strings.append(text);
        return text;
    }
    if (sizeOrIndex >= m_strings.size())
        throw Malformed{"bad string reference"};
    // A reference takes few bytes but yields the whole text, so its size is charged at each use.
    m_input.charge(m_strings.at(sizeOrIndex).size());
    return m_strings.at(sizeOrIndex);
}

Value Amf3Decoder::readReferable(Amf3 marker) {
    if (marker > Amf3::Dictionary)
        throw Malformed{QString("unknown AMF3 marker %1").arg(static_cast<int>(marker))};
    const quint32 header = readU29();
    if (!(header & INLINE_VALUE))
        return m_objects.resolve(header >> 1);
    // AMF3 numbers an object before those nested in it, so the content is read inside define() and
    // not ahead of the call.
    return m_objects.define([&] { return readContent(marker, header); });
}

Value Amf3Decoder::readContent(Amf3 marker, quint32 header) {
    const quint32 count = header >> 1;
    switch (marker) {
    case Amf3::XmlDocument:
    case Amf3::Xml:
        return Xml{m_input.readText(count)};
    case Amf3::Date:
        return Date{m_input.read<double>()};
    case Amf3::Array:
        return readArray(count);
    case Amf3::Object:
        // Gets the whole header, whose further bits describe the traits and are no plain count.
        return readObject(header);
    case Amf3::ByteArray:
        m_input.charge(count);
        return Value(m_input.take(count).toByteArray());
    case Amf3::IntVector:
        return readNumberVector<qint32>(count);
    case Amf3::UintVector:
        return readNumberVector<quint32>(count);
    case Amf3::DoubleVector:
        return readNumberVector<double>(count);
    case Amf3::ObjectVector:
        return readObjectVector(count);
    // Only Dictionary gets here: read() handles the simple markers, and readReferable rejects
    // those above it.
    default:
        return readDictionary(count);
    }
}

// Named members come first in the stream, then `count` items. Without names the result is a list;
// with both, the items join the record under their index, so a name "a" and two items give "a",
// "0" and "1".
Value Amf3Decoder::readArray(quint32 count) {
    Object record;
    readNamedMembers(record);
    if (record.size() == 0)
        return readValues(count);
    if (count == 0)
        return Input::listIfIndexed(std::move(record));
    for (quint32 index = 0; index < count; ++index)
        m_input.addMember(record, QString::number(index), read());
    return record;
}

Value Amf3Decoder::readObject(quint32 header) {
    // The copy lets nested objects add to m_traits while the loop below still goes over these
    // names.
    const Traits traits = readTraits(header);
    if (traits.externalizable)
        return readExternalizable(traits.className);
    Object object;
    object.setClassName(traits.className);
    m_input.charge(traits.className.size());
    for (const QString& name : traits.sealedNames) {
        // Traits taken by reference send no names, yet each object holds them all, so they are
        // charged per object.
        m_input.charge(name.size());
        m_input.addMember(object, name, read());
    }
    if (traits.dynamic)
        readNamedMembers(object);
    return object;
}

// Header 0x2B brings new traits, dynamic and with 2 sealed names (0x2B >> 4); 0x05 refers to entry
// 1 (0x05 >> 2).
Amf3Decoder::Traits Amf3Decoder::readTraits(quint32 header) {
    if (!(header & INLINE_TRAITS)) {
        if (header >> 2 >= m_traits.size())
            throw Malformed{"bad trait reference"};
        return m_traits[header >> 2];
    }
    Traits traits{.className = readString(),
                  .dynamic = (header & DYNAMIC) != 0,
                  .externalizable = (header & EXTERNALIZABLE) != 0};
    const quint32 count = traits.externalizable ? 0 : header >> 4;
    if (count > MAX_MEMBERS)
        throw Malformed{"too many members"};
    // Charged before the names are read, since even an empty one, a single byte in the stream,
    // takes a whole QString in memory.
    m_input.charge(sizeof(Traits) + count * sizeof(QString));
    for (quint32 index = 0; index < count; ++index)
        traits.sealedNames.append(readString());
    return m_traits.emplace_back(std::move(traits));
}

Value Amf3Decoder::readExternalizable(const QString& className) {
    // Only the class itself knows how long its body is, so an unknown one cannot be skipped.
    if (std::ranges::none_of(WRAPPERS, [&](const char* wrapper) { return className == QLatin1String(wrapper); }))
        throw Malformed{"unknown externalizable class " + printable(className)};
    // The wrapper disappears: an ArrayCollection decodes to the value inside it.
    return read();
}

// An empty key ends the members, so none can have an empty name.
void Amf3Decoder::readNamedMembers(Object& object) {
    for (QString key = readString(); !key.isEmpty(); key = readString())
        m_input.addMember(object, key, read());
}

// Items have their full width here, unlike a single Integer: three of qint32 take 12 bytes.
template <typename Number>
List Amf3Decoder::readNumberVector(quint32 count) {
    m_input.take(1); // whether the length is fixed
    return m_input.readItems(count, [this] { return Value(m_input.read<Number>()); });
}

List Amf3Decoder::readObjectVector(quint32 count) {
    m_input.take(1); // whether the length is fixed
    // Dropped, but it must be read through readString, as it may add an entry to the string table.
    readString();    // the class of the items
    return readValues(count);
}

// Keys may be values of any kind, so each entry becomes a list of two, the key and then its value.
List Amf3Decoder::readDictionary(quint32 count) {
    m_input.take(1); // whether the keys are weak
    return m_input.readItems(count, [this] { return Value(readValues(2)); });
}

List Amf3Decoder::readValues(quint32 count) {
    return m_input.readItems(count, [this] { return read(); });
}

} // namespace parlobox::amf
