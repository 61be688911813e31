#include "platform/rtmfp/Cookies.h"

#include "platform/rtmfp/Crypto.h"

namespace parlobox::rtmfp {

namespace {

constexpr quint32 LIFETIME_SECONDS = 120;
/// A cookie has two halves: the first shows that it is ours, how old and which one, the second whom it was made for.
constexpr qsizetype HALF = 32;
constexpr qsizetype TIME_SIZE = 4;
/// Two hellos from one address in the same second still get cookies of their own.
constexpr qsizetype NONCE_SIZE = 12;
constexpr qsizetype ISSUE_SIZE = TIME_SIZE + NONCE_SIZE;

} // namespace

Cookies::Cookies(const Clock& clock) : m_clock(clock), m_secret(secureRandom(HALF)) {}

QByteArray Cookies::issue(const Address& initiator) const {
    return make(Writer().u32(seconds()).bytes(secureRandom(NONCE_SIZE)).data(), initiator);
}

Cookies::Verdict Cookies::check(const QByteArray& cookie, const Address& initiator) const {
    const quint32 issuedAt = Reader(cookie).u32();
    const QByteArray expected = make(cookie.left(ISSUE_SIZE), initiator);
    if (cookie.size() != expected.size() || seconds() - issuedAt > LIFETIME_SECONDS ||
        !equalSecrets(cookie.left(HALF), expected.left(HALF)))
        return Verdict::Invalid;
    return equalSecrets(cookie, expected) ? Verdict::Valid : Verdict::OtherAddress;
}

bool Cookies::isSpent(const QByteArray& cookie) {
    forgetExpired();
    return m_spent.contains(cookie);
}

void Cookies::spend(const QByteArray& cookie) {
    if (isSpent(cookie))
        return;
    if (m_spentInOrder.size() >= std::size_t(MAX_SPENT)) {
        m_spent.remove(m_spentInOrder.front().cookie);
        m_spentInOrder.pop_front();
    }
    m_spent.insert(cookie);
    m_spentInOrder.push_back({cookie, Reader(cookie).u32()});
}

/// An expired cookie is refused by check() anyway. Cookies are spent in about the order they were issued, so the
/// oldest are at the front.
void Cookies::forgetExpired() {
    while (!m_spentInOrder.empty() && seconds() - m_spentInOrder.front().issuedAt > LIFETIME_SECONDS) {
        m_spent.remove(m_spentInOrder.front().cookie);
        m_spentInOrder.pop_front();
    }
}

QByteArray Cookies::make(const QByteArray& issue, const Address& initiator) const {
    const QByteArray first = (issue + hmacSha256(m_secret, issue)).left(HALF);
    return first + hmacSha256(m_secret, Writer().bytes(issue).address(initiator, Origin::Observed).data());
}

quint32 Cookies::seconds() const {
    return static_cast<quint32>(m_clock.elapsed() / 1s);
}

} // namespace parlobox::rtmfp
