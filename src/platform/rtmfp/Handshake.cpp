/*
 * Runs one outgoing call. Hellos go to each candidate address on a timer of its own until a
 * responder's certificate matches the discriminator; from then on the keying to that responder is
 * repeated instead. Whether `m_keying` is set tells the two phases apart. The responder's answer
 * becomes a piece of work for the caller to run. Nothing here gives up by itself: the waits
 * between retries just grow.
 */
#include "platform/rtmfp/Handshake.h"

#include <algorithm>

namespace parlobox::rtmfp {

namespace {

constexpr qsizetype TAG_SIZE = 16;
constexpr std::size_t MAX_CANDIDATES = 24;
/// Each wait for an answer is longer than the last by this much.
constexpr Milliseconds RETRY_STEP = 1500ms;

} // namespace

Handshake::Handshake(Clock& clock, const Identity& self, QByteArray discriminator, quint32 sessionId, Send send)
    : m_clock(clock),
      m_self(self),
      m_hello{std::move(discriminator), secureRandom(TAG_SIZE)},
      m_sessionId(sessionId),
      m_send(std::move(send)),
      m_keyingRetry(clock) {}

bool Handshake::isKeyingWith(const Certificate& certificate) const {
    return m_keying && m_keying->certificate.fingerprint == certificate.fingerprint;
}

void Handshake::tryAddresses(const std::vector<Address>& addresses) {
    for (const Address& address : addresses) {
        if (m_candidates.size() >= MAX_CANDIDATES || std::ranges::count(m_candidates, address, &Candidate::address) > 0)
            continue;
        m_candidates.push_back({address, std::make_unique<Timer>(m_clock)});
        sayHello(address, *m_candidates.back().retry, RETRY_STEP);
    }
}

void Handshake::takeHello(const QByteArray& cookie, const Certificate& responder, const Address& from) {
    if (m_keying || !responder.isSelectedBy(m_hello.discriminator))
        return;
    // Without a usable exchange `m_keying` stays empty, so that another responder can still be
    // taken.
    if (const auto exchange = KeyExchange::initiate(m_self, responder)) {
        m_keying = Keying{from, responder, *exchange, cookie};
        sendKeying(RETRY_STEP);
    }
}

void Handshake::changeCookie(const CookieChange& change) {
    // One change per keying at most, and only of the cookie in use, so a repeated or stale change
    // cannot restart the sending.
    if (!m_keying || m_keying->cookieChanged || m_keying->cookie != change.oldCookie)
        return;
    m_keying->cookie = change.newCookie;
    m_keying->cookieChanged = true;
    sendKeying(RETRY_STEP);
}

std::function<std::optional<Agreement>()> Handshake::agreeing(const ResponderKeying& keying) const {
    if (!m_keying || keying.sessionId == 0)
        return nullptr;
    // Copies the keying, so that the work does not touch this object, which may have changed or
    // gone by the time it runs.
    return [ours = *m_keying, nearId = m_sessionId, keying]() -> std::optional<Agreement> {
        const auto keys = ours.exchange.finish(ours.certificate, keying.component);
        if (!keys)
            return std::nullopt;
        return Agreement{Mode::Initiator, nearId, keying.sessionId, ours.address, ours.certificate, *keys};
    };
}

void Handshake::giveWay() {
    m_keying.reset();
    m_keyingRetry.stop();
}

void Handshake::sayHello(const Address& address, Timer& retry, Milliseconds wait) {
    // The timer keeps running silently during keying, so hellos resume by themselves after
    // `giveWay`.
    if (!m_keying)
        m_send(m_hello.encode(), address);
    // `retry` stays valid when `m_candidates` grows, because each timer has its own allocation.
    retry.startOnce(wait, [this, address, &retry, wait] { sayHello(address, retry, wait + RETRY_STEP); });
}

void Handshake::sendKeying(Milliseconds wait) {
    const InitiatorKeying keying{m_sessionId, m_keying->cookie, m_self.certificate.bytes,
                                 m_keying->exchange.component()};
    m_send(keying.encode(), m_keying->address);
    m_keyingRetry.startOnce(wait, [this, wait] { sendKeying(wait + RETRY_STEP); });
}

} // namespace parlobox::rtmfp
