#pragma once

#include <QByteArray>
#include <QHostAddress>

#include <optional>
#include <vector>

// The elements that everything in RTMFP (RFC 7016) is made of.

namespace parlobox::rtmfp {

struct Address {
    QHostAddress host;
    quint16 port = 0;

    bool operator==(const Address&) const = default;

    /// "192.0.2.1:1935" or "[2001:db8::1]:1935".
    QString toString() const;
    static std::optional<Address> fromString(const QString& text);
};

/// How an introducer learned an address.
enum class Origin : quint8 { Reported = 1, Observed = 2 };

struct Option {
    quint64 type = 0;
    QByteArray value;
};
using Options = std::vector<Option>;

std::optional<QByteArray> findOption(const Options& options, quint64 type);

/// Reads past the end yield zeros and clear ok(), so a parser checks once, when it is done.
class Reader {
public:
    explicit Reader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    bool ok() const { return m_ok; }
    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_bytes.size() - m_position; }

    quint8 u8() { return static_cast<quint8>(bigEndian(1)); }
    quint16 u16() { return static_cast<quint16>(bigEndian(2)); }
    quint32 u32() { return bigEndian(4); }
    /// A variable-length number: seven bits a byte, the high bit saying that more follow.
    quint64 vlu();
    QByteArray bytes(quint64 count);
    /// Bytes preceded by their count.
    QByteArray counted() { return bytes(vlu()); }
    QByteArray rest() { return bytes(remaining()); }
    Address address();
    /// Options up to the next marker or the end.
    Options options();

    /// `value` if everything read so far was really there.
    template <typename T>
    std::optional<T> result(T value) const {
        return m_ok ? std::optional<T>(std::move(value)) : std::nullopt;
    }

private:
    quint32 bigEndian(int size);
    void fail();

    QByteArray m_bytes;
    qsizetype m_position = 0;
    bool m_ok = true;
};

class Writer {
public:
    Writer& u8(quint8 value) { return bigEndian(value, 1); }
    Writer& u16(quint16 value) { return bigEndian(value, 2); }
    Writer& u32(quint32 value) { return bigEndian(value, 4); }
    Writer& vlu(quint64 value);
    Writer& bytes(const QByteArray& bytes);
    Writer& counted(const QByteArray& content) { return vlu(content.size()).bytes(content); }
    Writer& address(const Address& address, Origin origin);
    Writer& option(quint64 type, const QByteArray& value = {}) {
        return counted(Writer().vlu(type).bytes(value).data());
    }

    QByteArray data() const { return m_bytes; }
    qsizetype size() const { return m_bytes.size(); }

private:
    Writer& bigEndian(quint32 value, int size);

    QByteArray m_bytes;
};

} // namespace parlobox::rtmfp
