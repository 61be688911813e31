#pragma once

#include "platform/amf/Codec.h"

#include <QtEndian>

namespace parlobox::amf {

/// Unwinds the recursive decoders. It never leaves `Reader`.
struct Malformed {
    QString reason;
};

/// The bytes of a message, and the account of what they have expanded to. Every check throws `Malformed`.
class Input {
public:
    Input(QByteArrayView data, Cycles cycles) : m_data(data), m_cycles(cycles) {}

    void continueWith(QByteArrayView data);
    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_data.size() - m_position; }

    QByteArrayView take(qsizetype size);
    template <typename T>
    T read() {
        return qFromBigEndian<T>(take(sizeof(T)).data());
    }
    /// Consumes the next byte only if it is this one.
    bool skip(quint8 byte);
    QString readText(qsizetype size);
    QString readKey() { return readText(read<quint16>()); }

    /// Space is never reserved for a declared count, which is only as believable as the data behind it.
    List readItems(quint32 count, auto readItem) {
        List items;
        for (quint32 index = 0; index < count; ++index) {
            charge(sizeof(Value));
            items.push_back(readItem());
        }
        return items;
    }
    void addMember(Object& object, QString key, Value value);
    void charge(std::size_t bytes);

    /// To a Flash reader, members named "0" to "n-1" are the items of an array, whatever order they came in;
    /// any other set of names stays a record.
    static Value listIfIndexed(Object record);

private:
    friend class ReferenceTable;
    void reach(int depth);

    QByteArrayView m_data;
    Cycles m_cycles;
    qsizetype m_position = 0;
    std::size_t m_expanded = 0;
    int m_depth = 0;
    int m_deepest = 0;
};

/// The values that later ones may refer to, each with the size and height that a reference to it adds.
class ReferenceTable {
public:
    explicit ReferenceTable(Input& input) : m_input(input) {}

    /// The index is taken before the content is read, so a value comes before its members.
    Value define(auto readContent) {
        const Opening opening = open();
        return close(opening, readContent());
    }
    Value resolve(quint32 index);

private:
    struct Entry {
        std::optional<Value> value;
        std::size_t size = 0;
        int height = 0;
    };
    struct Opening {
        std::size_t index;
        std::size_t expanded;
        int deepest;
    };
    Opening open();
    Value close(const Opening& opening, Value value);

    Input& m_input;
    std::vector<Entry> m_entries;
};

} // namespace parlobox::amf
