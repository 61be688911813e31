#include "platform/rtmfp/Endpoint.h"

#include <algorithm>
#include <utility>

namespace parlobox::rtmfp {

Endpoint::Endpoint(Clock& clock, Identity identity, Send send, KeyWorker& keyWorker)
    : m_clock(clock),
      m_identity(std::move(identity)),
      m_send(std::move(send)),
      m_cookies(clock),
      m_helloLimit(clock),
      m_keyingLimit(clock),
      m_keyWorker(keyWorker) {}

Endpoint::~Endpoint() {
    for (const auto& [id, session] : std::exchange(m_sessions, {}))
        session->abort();
    finishCalls([](const Handshake&) { return true; }, nullptr);
}

void Endpoint::connect(const QByteArray& discriminator, const std::vector<Address>& addresses, Milliseconds patience,
                       Connected done) {
    for (const auto& [id, session] : m_sessions) {
        if (session->isOpen() && !isHalfOpen(*session) && session->farCertificate().isSelectedBy(discriminator))
            return done(SessionPtr(session));
    }
    const auto isSame = [discriminator](const Handshake& other) { return other.discriminator() == discriminator; };
    auto call = std::ranges::find_if(m_calls, isSame, [](const Call& c) -> const Handshake& { return *c.handshake; });
    if (call == m_calls.end()) {
        auto handshake = std::make_unique<Handshake>(m_clock, m_identity, discriminator, freeSessionId(),
                                                     std::bind_front(&Endpoint::sendStartup, this, 0));
        call = m_calls.insert(call, Call{std::move(handshake), std::make_unique<Timer>(m_clock)});
    }
    call->timeout->startOnce(patience, [this, isSame] { finishCalls(isSame, nullptr); });
    call->waiting.push_back(std::move(done));
    call->handshake->tryAddresses(addresses);
}

void Endpoint::introduce(const InitiatorHello& hello, const Address& caller, Session& wanted,
                         std::vector<Address> reported) {
    wanted.sendChunk(ForwardedHello{hello, caller}.encode());
    std::erase(reported, wanted.farAddress());
    reported.insert(reported.begin(), wanted.farAddress());
    sendStartup(0, Redirect{hello.tag, reported}.encode(), caller);
}

void Endpoint::receive(const QByteArray& datagram, const Address& from) {
    const quint32 id = sessionIdOf(datagram);
    if (const auto session = m_sessions.find(id); session != m_sessions.end())
        return session->second->receive(datagram, from);
    const auto hasThisId = [id](const Handshake& handshake) { return handshake.sessionId() == id; };
    if (id != 0 && !findHandshake(hasThisId))
        return;

    auto packet = m_startupCipher.open(datagram);
    if (packet && !packet->chunks.empty() && packet->chunks.front().type == ChunkType::PacketFragment)
        packet = m_assembler.add(packet->chunks.front().payload, from);
    if (!packet || packet->mode != Mode::Startup)
        return;
    for (const Chunk& chunk : packet->chunks) {
        if (id == 0)
            handleStartup(chunk, from);
        else if (Handshake* handshake = findHandshake(hasThisId))
            handleKeyingAnswer(*handshake, chunk);
    }
}

void Endpoint::answerHello(const Session& session, const InitiatorHello& hello, const Address& from) {
    takeHello(hello, from, m_services.contains(session.nearId()) ? Arrival::Introduced : Arrival::PassedOn);
}

bool Endpoint::receivesLiveMediaBeside(const Session& session) const {
    return std::ranges::any_of(m_sessions, [&](const auto& other) {
        return other.second.get() != &session && other.second->receivesLiveMedia();
    });
}

void Endpoint::sessionProven(Session& session) {
    if (std::erase_if(m_halfOpen, [&](const HalfOpen& entry) { return entry.session.get() == &session; }) > 0)
        establish(session.shared_from_this());
}

void Endpoint::sessionEnded(Session& session) {
    std::erase_if(m_halfOpen, [&](const HalfOpen& entry) { return entry.session.get() == &session; });
    m_services.erase(session.nearId());
    m_sessions.erase(session.nearId());
}

void Endpoint::handleStartup(const Chunk& chunk, const Address& from) {
    switch (chunk.type) {
    case ChunkType::InitiatorHello:
        if (const auto hello = InitiatorHello::parse(chunk.payload))
            takeHello(*hello, from, Arrival::Straight);
        return;
    case ChunkType::Redirect:
        if (const auto redirect = Redirect::parse(chunk.payload)) {
            if (auto* handshake = findHandshake([&](const Handshake& h) { return h.tag() == redirect->tag; }))
                handshake->tryAddresses(redirect->addresses.empty() ? std::vector{from} : redirect->addresses);
        }
        return;
    case ChunkType::ResponderHello:
        if (const auto hello = ResponderHello::parse(chunk.payload))
            takeResponderHello(*hello, from);
        return;
    case ChunkType::InitiatorKeying:
        if (const auto keying = InitiatorKeying::parse(chunk.payload); keying && keying->sessionId != 0)
            takeKeying(*keying, from);
        return;
    default:
        return;
    }
}

/// Every hello comes in here, straight or passed on by an introducer. A service introduces only its own members, at the
/// address of their session, so the hellos that it passes on answer no stranger and are not counted: a forger who
/// drains the count of a member's host cannot keep it from its peers, nor a class behind one address from each other.
void Endpoint::takeHello(const InitiatorHello& hello, const Address& from, Arrival arrival) {
    if (!certificate().isSelectedBy(hello.discriminator)) {
        if (arrival == Arrival::Straight && onForeignHello && hasMemberAt(from))
            onForeignHello(hello, from);
        return;
    }
    if (arrival == Arrival::Introduced || m_helloLimit.allows(from.host))
        sendStartup(0, ResponderHello{hello.tag, m_cookies.issue(from), certificate().bytes}.encode(), from);
}

void Endpoint::handleKeyingAnswer(Handshake& handshake, const Chunk& chunk) {
    if (chunk.type == ChunkType::CookieChange) {
        if (const auto change = CookieChange::parse(chunk.payload))
            handshake.changeCookie(*change);
    } else if (chunk.type == ChunkType::ResponderKeying) {
        const quint32 id = handshake.sessionId();
        const auto keying = ResponderKeying::parse(chunk.payload);
        auto agree = keying ? handshake.agreeing(*keying) : nullptr;
        // The answer comes again with each repeat of our keying; one agreement at a time is enough.
        if (!agree || m_finishing.contains(id))
            return;
        if (m_keyWorker.run<std::optional<Agreement>>(m_ticket, std::move(agree),
                                                      std::bind_front(&Endpoint::finish, this, id)))
            m_finishing.insert(id);
    }
}

void Endpoint::finish(quint32 sessionId, const std::optional<Agreement>& agreement) {
    m_finishing.erase(sessionId);
    // The call may have ended, or given way to the responder's own, while the worker was busy.
    const Handshake* handshake = findHandshake([&](const Handshake& h) { return h.sessionId() == sessionId; });
    if (!agreement || !handshake || !handshake->isKeyingWith(agreement->farCertificate))
        return;
    const SessionPtr session = addSession(*agreement);
    if (!wantedFingerprint(handshake->discriminator()))
        m_services.insert(session->nearId());
    // The responder trusts the session only once it hears from us.
    session->sendChunk({ChunkType::Ping});
    establish(session);
}

void Endpoint::takeResponderHello(const ResponderHello& hello, const Address& from) {
    Handshake* handshake = findHandshake([&](const Handshake& h) { return h.tag() == hello.tag; });
    const auto responder = handshake ? Certificate::parse(hello.certificate) : std::nullopt;
    if (responder && !isCalledBy(hello.certificate, from))
        handshake->takeHello(hello.cookie, *responder, from);
}

bool Endpoint::isCalledBy(const QByteArray& certificate, const Address& from) const {
    return std::ranges::any_of(m_halfOpen,
                               [&](const HalfOpen& entry) {
                                   return entry.request.certificate == certificate &&
                                          entry.session->farAddress() == from;
                               }) ||
           std::ranges::any_of(m_agreeing, [&](const Agreeing& entry) {
               return entry.certificate == certificate && entry.from == from;
           });
}

void Endpoint::takeKeying(const InitiatorKeying& keying, const Address& from) {
    const Cookies::Verdict verdict = m_cookies.check(keying.cookie, from);
    // A keying from another address than its cookie's gets a new cookie. That goes, as a hello's answer does, to an
    // address that nothing has proved, and is larger than the least keying: uncounted, one cookie of his own would let
    // anybody aim new ones at any address.
    if (verdict == Cookies::Verdict::OtherAddress && m_helloLimit.allows(from.host))
        sendStartup(keying.sessionId, CookieChange{keying.cookie, m_cookies.issue(from)}.encode(), from);
    if (verdict != Cookies::Verdict::Valid)
        return;
    // A cookie opens one session. Its initiator may have missed our answer, which is said again from that session,
    // but nothing is agreed anew.
    const auto opened =
        std::ranges::find(m_halfOpen, keying.cookie, [](const HalfOpen& e) { return e.request.cookie; });
    if (opened != m_halfOpen.end())
        return sendStartup(opened->request.sessionId, opened->answer.encode(), from);
    if (m_cookies.isSpent(keying.cookie) || m_keyWorker.isFull())
        return;
    const auto caller = Certificate::parse(keying.certificate);
    if (caller && m_keyingLimit.allows(from.host) && settleGlare(*caller))
        accept(keying, *caller, from);
}

/// Two ends may call each other at once. True if the other's call is the one to go on with.
bool Endpoint::settleGlare(const Certificate& caller) {
    Handshake* ours = findHandshake([&](const Handshake& handshake) { return handshake.isKeyingWith(caller); });
    if (ours && certificate().prevailsOver(caller))
        return false;
    if (ours)
        ours->giveWay();
    return true;
}

void Endpoint::accept(const InitiatorKeying& keying, const Certificate& caller, const Address& from) {
    const auto agree = [self = m_identity, keying, caller]() -> std::optional<Agreed> {
        const auto exchange = KeyExchange::respond(self, keying.component);
        const auto keys = exchange ? exchange->finish(caller, keying.component) : std::nullopt;
        return keys ? std::optional(Agreed{exchange->component(), *keys}) : std::nullopt;
    };
    const auto done = [this, keying, caller, from](const std::optional<Agreed>& agreed) {
        std::erase_if(m_agreeing, [&](const Agreeing& entry) { return entry.cookie == keying.cookie; });
        if (agreed)
            open(keying, caller, from, *agreed);
    };
    if (m_keyWorker.run<std::optional<Agreed>>(m_ticket, agree, done)) {
        m_cookies.spend(keying.cookie);
        m_agreeing.push_back({keying.cookie, keying.certificate, from});
    }
}

void Endpoint::open(const InitiatorKeying& keying, const Certificate& caller, const Address& from,
                    const Agreed& agreed) {
    if (m_halfOpen.size() >= MAX_HALF_OPEN)
        m_halfOpen.front().session->abort();
    const ResponderKeying answer{freeSessionId(), agreed.component};
    m_halfOpen.push_back(
        {addSession({Mode::Responder, answer.sessionId, keying.sessionId, from, caller, agreed.keys}), keying, answer});
    sendStartup(keying.sessionId, answer.encode(), from);
}

/// An older session with the same endpoint gives way only here, so a copied handshake cannot end it.
void Endpoint::establish(const SessionPtr& session) {
    const Certificate& far = session->farCertificate();
    for (const auto& [id, other] : std::map(m_sessions)) {
        const bool isSameEndpoint = other->farCertificate().bytes == far.bytes &&
                                    (!far.staticKeys.empty() || other->farAddress() == session->farAddress());
        if (other != session && isSameEndpoint)
            other->abort();
    }
    if (onSession)
        onSession(session);
    // A caller can stand in for a peer that we want, but not for a service: anybody can claim to be one.
    finishCalls(
        [&](const Handshake& handshake) {
            return handshake.sessionId() == session->nearId() ||
                   wantedFingerprint(handshake.discriminator()) == far.fingerprint;
        },
        session);
}

void Endpoint::finishCalls(const std::function<bool(const Handshake&)>& which, const SessionPtr& session) {
    std::vector<Connected> waiting;
    m_calls.remove_if([&](const Call& call) {
        if (!which(*call.handshake))
            return false;
        waiting.insert(waiting.end(), call.waiting.begin(), call.waiting.end());
        return true;
    });
    for (const Connected& done : waiting)
        done(session);
}

Handshake* Endpoint::findHandshake(const std::function<bool(const Handshake&)>& which) const {
    const auto call = std::ranges::find_if(m_calls, [&](const Call& c) { return which(*c.handshake); });
    return call == m_calls.end() ? nullptr : call->handshake.get();
}

bool Endpoint::isHalfOpen(const Session& session) const {
    return std::ranges::any_of(m_halfOpen, [&](const HalfOpen& entry) { return entry.session.get() == &session; });
}

/// A session that has proved its keys at this address. Whoever sends a hello in its name, the answer reaches a member.
bool Endpoint::hasMemberAt(const Address& address) const {
    return std::ranges::any_of(m_sessions, [&](const auto& entry) {
        const Session& session = *entry.second;
        return session.farAddress().port == address.port && session.farAddress().host == address.host &&
               session.isOpen() && !isHalfOpen(session);
    });
}

SessionPtr Endpoint::addSession(Agreement agreement) {
    const auto session = std::make_shared<Session>(m_clock, static_cast<SessionHost&>(*this), std::move(agreement));
    return m_sessions[session->nearId()] = session;
}

quint32 Endpoint::freeSessionId() const {
    while (true) {
        const quint32 id = Reader(secureRandom(sizeof(quint32))).u32();
        if (id != 0 && !m_sessions.contains(id) &&
            !findHandshake([id](const Handshake& h) { return h.sessionId() == id; }))
            return id;
    }
}

void Endpoint::sendStartup(quint32 sessionId, const Chunk& chunk, const Address& to) {
    m_send(m_startupCipher.seal(sessionId, {.timestamp = timestampAt(m_clock.elapsed()), .chunks = {chunk}}), to);
}

} // namespace parlobox::rtmfp
