#pragma once

#include "platform/rtmfp/KeyExchange.h"
#include "platform/rtmfp/Session.h"

namespace parlobox::rtmfp {

/// The initiator's side of opening a session: says hello at every known address, then agrees on keys with the first
/// responder that is the one wanted.
class Handshake {
public:
    using Send = std::function<void(const Chunk&, const Address&)>;

    Handshake(Clock& clock, const Identity& self, QByteArray discriminator, quint32 sessionId, Send send);

    const QByteArray& discriminator() const { return m_hello.discriminator; }
    const QByteArray& tag() const { return m_hello.tag; }
    quint32 sessionId() const { return m_sessionId; }
    bool isKeyingWith(const Certificate& certificate) const;

    void tryAddresses(const std::vector<Address>& addresses);
    void takeHello(const QByteArray& cookie, const Certificate& responder, const Address& from);
    void changeCookie(const CookieChange& change);
    /// The work of combining the responder's answer with our key, which owns all that it needs; null for an answer
    /// that we cannot take.
    std::function<std::optional<Agreement>()> agreeing(const ResponderKeying& keying) const;
    /// Goes back to saying hello, because the responder's own call to us goes first.
    void giveWay();

private:
    struct Candidate {
        Address address;
        std::unique_ptr<Timer> retry;
    };
    struct Keying {
        Address address;
        Certificate certificate;
        KeyExchange exchange;
        QByteArray cookie;
        bool cookieChanged = false;
    };

    void sayHello(const Address& address, Timer& retry, Milliseconds wait);
    void sendKeying(Milliseconds wait);

    Clock& m_clock;
    const Identity& m_self;
    InitiatorHello m_hello;
    quint32 m_sessionId;
    Send m_send;
    std::vector<Candidate> m_candidates;
    std::optional<Keying> m_keying;
    Timer m_keyingRetry;
};

} // namespace parlobox::rtmfp
