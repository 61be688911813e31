#pragma once

#include <QByteArray>

namespace parlobox::rtmp {

/// Appends the low `width` bytes of `number`, the highest first.
inline void appendNumber(QByteArray& out, quint32 number, int width) {
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        out.append(static_cast<char>(number >> shift));
}

/// Reads fields off the front of some bytes. Past the end it gives zeros and remembers that it ran short.
class Cursor {
public:
    explicit Cursor(QByteArrayView data) : m_rest(data) {}

    QByteArrayView take(qsizetype count) {
        m_ranShort = m_ranShort || count > m_rest.size();
        if (m_ranShort)
            return {};
        const QByteArrayView taken = m_rest.first(count);
        m_rest = m_rest.sliced(count);
        return taken;
    }

    /// A big-endian number of `width` bytes.
    quint32 number(int width) {
        quint32 result = 0;
        for (const char byte : take(width))
            result = result << 8 | static_cast<quint8>(byte);
        return result;
    }

    QByteArrayView rest() const { return m_rest; }
    bool ranShort() const { return m_ranShort; }

private:
    QByteArrayView m_rest;
    bool m_ranShort = false;
};

} // namespace parlobox::rtmp
