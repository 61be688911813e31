/*
 * Reads and writes the basic elements of the protocol: big-endian integers, variable-length
 * numbers, counted bytes, addresses and options. Reader and Writer mirror each other, so a change
 * to one format needs both. A failed read marks the Reader for good and moves it to its end, so
 * loops over remaining() stop and callers can check once.
 */
#include "platform/rtmfp/Wire.h"

#include <QUrl>

#include <algorithm>

namespace parlobox::rtmfp {

namespace {

constexpr quint8 IPV6_FLAG = 0x80;
constexpr int IPV6_SIZE = 16;
constexpr quint8 MORE_DIGITS = 0x80;
constexpr quint8 DIGIT_MASK = 0x7f;

bool isIpv6(const QHostAddress& host) {
    return host.protocol() == QAbstractSocket::IPv6Protocol;
}

} // namespace

QString Address::toString() const {
    // Both values go in with one arg() call, so a '%' before an IPv6 scope id is not taken for a
    // place marker.
    return QString(isIpv6(host) ? "[%1]:%2" : "%1:%2").arg(host.toString(), QString::number(port));
}

std::optional<Address> Address::fromString(const QString& text) {
    // The slashes make QUrl read the text as host and port, and it strips the brackets of an IPv6
    // host. Host names, a missing port and port 0 are refused.
    const QUrl url("//" + text);
    const QHostAddress host(url.host());
    if (host.isNull() || url.port() <= 0)
        return std::nullopt;
    return Address{host, static_cast<quint16>(url.port())};
}

std::optional<QByteArray> findOption(const Options& options, quint64 type) {
    const auto found = std::ranges::find(options, type, &Option::type);
    return found == options.end() ? std::nullopt : std::optional(found->value);
}

quint64 Reader::vlu() {
    quint64 value = 0;
    // Stops before a shift by seven would push bits out of the 64. The bytes 0x81 0x05 give 1 *
    // 128 + 5 = 133.
    while (m_ok && value >> 57 == 0) {
        const quint8 byte = u8();
        value = value << 7 | (byte & DIGIT_MASK);
        if (!(byte & MORE_DIGITS))
            return value;
    }
    fail();
    return 0;
}

QByteArray Reader::bytes(quint64 count) {
    // Compared unsigned and before the cast, so a huge count cannot turn negative.
    if (count > static_cast<quint64>(remaining())) {
        fail();
        return {};
    }
    const QByteArray taken = m_bytes.mid(m_position, static_cast<qsizetype>(count));
    m_position += taken.size();
    return taken;
}

Address Reader::address() {
    Address address;
    if (!(u8() & IPV6_FLAG))
        address.host.setAddress(u32());
    else if (const QByteArray host = bytes(IPV6_SIZE); m_ok)
        address.host.setAddress(reinterpret_cast<const quint8*>(host.constData()));
    address.port = u16();
    return address;
}

Options Reader::options() {
    Options options;
    while (remaining() > 0) {
        // A reader of its own keeps a bad option from running into the next. A count of zero is
        // the marker; it is consumed, so the caller goes on right behind it.
        Reader option(counted());
        if (option.remaining() == 0)
            break;
        options.push_back({option.vlu(), option.rest()});
        if (!option.ok())
            fail();
    }
    return options;
}

quint32 Reader::bigEndian(int size) {
    if (remaining() < size) {
        fail();
        return 0;
    }
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | static_cast<quint8>(m_bytes.at(m_position++));
    return value;
}

void Reader::fail() {
    m_ok = false;
    m_position = m_bytes.size();
}

Writer& Writer::vlu(quint64 value) {
    // Starts at the highest digit and skips leading zeros. 300 becomes 0x82 0x2C, and 0 is a
    // single zero byte.
    for (int shift = 63; shift > 0; shift -= 7) {
        if (value >> shift)
            u8(static_cast<quint8>(value >> shift) | MORE_DIGITS);
    }
    return u8(value & DIGIT_MASK);
}

Writer& Writer::bytes(const QByteArray& bytes) {
    m_bytes += bytes;
    return *this;
}

// Takes 7 bytes for IPv4 and 19 for IPv6. The origin and the IPv6 flag share the first byte.
Writer& Writer::address(const Address& address, Origin origin) {
    const auto flags = static_cast<quint8>(origin);
    if (!isIpv6(address.host))
        return u8(flags).u32(address.host.toIPv4Address()).u16(address.port);
    const Q_IPV6ADDR host = address.host.toIPv6Address();
    return u8(flags | IPV6_FLAG).bytes(QByteArray(reinterpret_cast<const char*>(host.c), IPV6_SIZE)).u16(address.port);
}

Writer& Writer::bigEndian(quint32 value, int size) {
    // The highest byte goes first: 1935 in two bytes is 0x07 0x8F.
    while (size-- > 0)
        m_bytes += static_cast<char>(value >> 8 * size);
    return *this;
}

} // namespace parlobox::rtmfp
