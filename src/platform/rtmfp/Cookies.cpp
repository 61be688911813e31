#include "platform/rtmfp/Cookies.h"

#include "platform/rtmfp/Crypto.h"

namespace parlobox::rtmfp {

namespace {

constexpr quint32 LIFETIME_SECONDS = 120;
/// A cookie has two halves: the first shows that it is ours and how old, the second whom it was made for.
constexpr qsizetype HALF = 32;

} // namespace

Cookies::Cookies(const Clock& clock) : m_clock(clock), m_secret(secureRandom(HALF)) {}

QByteArray Cookies::issue(const Address& initiator) const {
    return make(seconds(), initiator);
}

Cookies::Verdict Cookies::check(const QByteArray& cookie, const Address& initiator) const {
    const quint32 issuedAt = Reader(cookie).u32();
    const QByteArray expected = make(issuedAt, initiator);
    if (seconds() - issuedAt > LIFETIME_SECONDS || !equalSecrets(cookie.left(HALF), expected.left(HALF)))
        return Verdict::Invalid;
    return equalSecrets(cookie, expected) ? Verdict::Valid : Verdict::OtherAddress;
}

QByteArray Cookies::make(quint32 issuedAt, const Address& initiator) const {
    const QByteArray time = Writer().u32(issuedAt).data();
    const QByteArray first = (time + hmacSha256(m_secret, time)).left(HALF);
    return first + hmacSha256(m_secret, Writer().bytes(time).address(initiator, Origin::Observed).data());
}

quint32 Cookies::seconds() const {
    return static_cast<quint32>(m_clock.elapsed() / 1s);
}

} // namespace parlobox::rtmfp
