#pragma once

#include <QtGlobal>

namespace parlobox::amf {

enum class Amf0 : quint8 {
    Number = 0x00,
    Boolean = 0x01,
    String = 0x02,
    Object = 0x03,
    Null = 0x05,
    Undefined = 0x06,
    Reference = 0x07,
    EcmaArray = 0x08,
    ObjectEnd = 0x09,
    StrictArray = 0x0a,
    Date = 0x0b,
    LongString = 0x0c,
    Unsupported = 0x0d,
    XmlDocument = 0x0f,
    TypedObject = 0x10,
    Switch = 0x11,
};

enum class Amf3 : quint8 {
    Undefined,
    Null,
    False,
    True,
    Integer,
    Double,
    String,
    XmlDocument,
    Date,
    Array,
    Object,
    Xml,
    ByteArray,
    IntVector,
    UintVector,
    DoubleVector,
    ObjectVector,
    Dictionary,
};

/// The low bits of an AMF3 header. All types have the first; the others belong to objects.
inline constexpr quint32 INLINE_VALUE = 1;
inline constexpr quint32 INLINE_TRAITS = 2;
inline constexpr quint32 EXTERNALIZABLE = 4;
inline constexpr quint32 DYNAMIC = 8;

/// AMF3 integers have 29 bits, the first of them the sign.
inline constexpr qint32 INTEGER_SIGN = 1 << 28;

} // namespace parlobox::amf
