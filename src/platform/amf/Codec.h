#pragma once

#include "platform/amf/Value.h"

#include <QByteArrayView>
#include <QHash>

#include <optional>
#include <utility>

namespace parlobox::amf {

/// What a reader accepts. Depth and size count a reference as a full copy of its target, because that is what
/// comparing, printing or relaying the value costs.
inline constexpr int MAX_DEPTH = 64;
inline constexpr std::size_t MAX_MEMBERS = 50'000;
inline constexpr std::size_t MAX_EXPANDED_BYTES = 64 * 1024 * 1024;

/// A `Value` is a tree, so a reference to an enclosing value cannot be followed.
enum class Cycles {
    Refuse,
    /// The reference reads as {"$ref": its index in the reference table}.
    Mark,
};

/// Reads the values of one message; the reference tables last as long as the reader. The data is not copied.
///
/// An ECMA array, or an AMF3 array of named members only, reads as a list when its names are "0" to "n-1" in any
/// order, as a Flash reader makes it, and as a record otherwise. An AMF3 array with both parts reads as a record,
/// its items named by their index. Vectors read as lists, a dictionary as a list of [key, value] pairs, and the
/// Flex collection and proxy wrappers as what they wrap.
class Reader {
public:
    explicit Reader(QByteArrayView data, Cycles cycles = Cycles::Refuse);
    ~Reader();

    /// Follows a switch to AMF3. After one failure every read fails.
    std::optional<Value> readAmf0();
    std::optional<Value> readAmf3();
    /// A string with a 16-bit length and no marker.
    std::optional<QString> readKey();

    /// Moves on to another piece of the same message, keeping the reference tables.
    void continueWith(QByteArrayView data);

    bool atEnd() const;
    qsizetype position() const;
    /// Why reading failed; empty until it does.
    const QString& error() const { return m_error; }

private:
    struct State;
    template <typename Read>
    auto attempt(Read read) -> std::optional<decltype(read())>;

    std::unique_ptr<State> m_state;
    QString m_error;
};

/// Writes the values of one message; the AMF3 string table lasts as long as the writer.
class Writer {
public:
    /// Bytes have no AMF0 form and go through a switch.
    void writeAmf0(const Value& value);
    void writeAmf3(const Value& value);
    /// The AMF0 switch marker and one AMF3 value.
    void writeSwitched(const Value& value);
    /// A string with a 16-bit length and no marker; a longer one is cut.
    void writeKey(const QString& key);

    const QByteArray& bytes() const { return m_bytes; }
    /// Hands over what was written so far and keeps the table, for a message that is framed in pieces.
    QByteArray takeBytes() { return std::exchange(m_bytes, {}); }

private:
    template <typename T>
    void put(T number);
    void putU29(quint32 number);

    void writeAmf0String(const QByteArray& utf8);
    void writeAmf0List(const List& items);
    void writeAmf0Object(const Object& object);
    void writeLongBytes(const QByteArray& bytes);

    void writeAmf3Number(double number);
    void writeAmf3String(const QString& text);
    void writeAmf3List(const List& items);
    void writeSealedObject(const Object& object);
    void writeDynamicObject(const Object& object);
    void writeInlineBytes(const QByteArray& bytes);

    QByteArray m_bytes;
    QHash<QString, quint32> m_strings;
};

} // namespace parlobox::amf
