#pragma once

#include "platform/rtmfp/Cookies.h"
#include "platform/rtmfp/Handshake.h"
#include "platform/rtmfp/HelloLimit.h"
#include "platform/rtmfp/KeyWorker.h"
#include "platform/rtmfp/PacketAssembler.h"
#include "platform/rtmfp/Session.h"

#include <deque>
#include <list>
#include <set>

namespace parlobox::rtmfp {

/// One identity on the network: opens and accepts sessions, and hands each datagram to the one it is for.
/// It has no socket of its own.
class Endpoint final : private SessionHost {
public:
    using Send = std::function<void(const QByteArray& datagram, const Address& to)>;
    /// Gets null if nobody suitable answered in time.
    using Connected = std::function<void(const SessionPtr&)>;

    /// Sessions that we agreed to but whose initiator has not been heard from since. The oldest makes room.
    static constexpr std::size_t MAX_HALF_OPEN = 64;

    /// Keys are agreed on `keyWorker`, which must outlive the endpoint.
    Endpoint(Clock& clock, Identity identity, Send send, KeyWorker& keyWorker);
    /// Tells the far end of every session, and fails the calls under way.
    ~Endpoint() override;

    const Certificate& certificate() const { return m_identity.certificate; }
    std::size_t sessionCount() const { return m_sessions.size(); }

    /// There is one session between two endpoints, so `done` may get one that exists or that the far end opened.
    void connect(const QByteArray& discriminator, const std::vector<Address>& addresses, Milliseconds patience,
                 Connected done);
    /// Passes a hello on to `wanted`, which opens its firewall by answering, and tells the caller where to try.
    void introduce(const InitiatorHello& hello, const Address& caller, Session& wanted, std::vector<Address> reported);

    void receive(const QByteArray& datagram, const Address& from);

    /// A session is ready, whichever end opened it.
    std::function<void(const SessionPtr&)> onSession;
    /// A hello for somebody else arrived from the address of one of our sessions. Strangers are introduced to nobody.
    std::function<void(const InitiatorHello&, const Address& from)> onForeignHello;

private:
    struct Call {
        std::unique_ptr<Handshake> handshake;
        std::unique_ptr<Timer> timeout;
        std::vector<Connected> waiting;
    };
    struct HalfOpen {
        SessionPtr session;
        InitiatorKeying request;
        /// Sent again when the request is.
        ResponderKeying answer;
    };
    /// A keying whose keys the worker is agreeing on.
    struct Agreeing {
        QByteArray cookie;
        QByteArray certificate;
        Address from;
    };
    struct Agreed {
        QByteArray component;
        SessionKeys keys;
    };

    void send(const QByteArray& datagram, const Address& to) override { m_send(datagram, to); }
    void answerHello(const Session& session, const InitiatorHello& hello, const Address& from) override;
    bool receivesLiveMediaBeside(const Session& session) const override;
    void sessionProven(Session& session) override;
    void sessionEnded(Session& session) override;

    void handleStartup(const Chunk& chunk, const Address& from);
    /// How a hello reached us: straight, or passed on by a service that we called or by anybody else.
    enum class Arrival { Straight, Introduced, PassedOn };

    void takeHello(const InitiatorHello& hello, const Address& from, Arrival arrival);
    void handleKeyingAnswer(Handshake& handshake, const Chunk& chunk);
    void takeResponderHello(const ResponderHello& hello, const Address& from);
    /// Whether that endpoint's call to us is being answered, so that ours must not cross it.
    bool isCalledBy(const QByteArray& certificate, const Address& from) const;
    void takeKeying(const InitiatorKeying& keying, const Address& from);
    bool settleGlare(const Certificate& caller);
    void accept(const InitiatorKeying& keying, const Certificate& caller, const Address& from);
    void open(const InitiatorKeying& keying, const Certificate& caller, const Address& from, const Agreed& agreed);
    void finish(quint32 sessionId, const std::optional<Agreement>& agreement);
    void establish(const SessionPtr& session);
    void finishCalls(const std::function<bool(const Handshake&)>& which, const SessionPtr& session);

    Handshake* findHandshake(const std::function<bool(const Handshake&)>& which) const;
    bool isHalfOpen(const Session& session) const;
    bool hasMemberAt(const Address& address) const;
    SessionPtr addSession(Agreement agreement);
    quint32 freeSessionId() const;
    void sendStartup(quint32 sessionId, const Chunk& chunk, const Address& to);

    Clock& m_clock;
    Identity m_identity;
    Send m_send;
    PacketCipher m_startupCipher = PacketCipher::forStartup();
    PacketAssembler m_assembler;
    Cookies m_cookies;
    HelloLimit m_helloLimit;
    /// Key agreements are bounded per source host as answers to hellos are, and just as generously, since a whole
    /// school that shares one address calls the service and each other at once.
    HelloLimit m_keyingLimit;
    KeyWorker& m_keyWorker;
    const Mailbox::Ticket m_ticket = Mailbox::makeTicket();
    std::vector<Agreeing> m_agreeing;
    /// Our calls whose answer the worker is combining with our key.
    std::set<quint32> m_finishing;
    std::list<Call> m_calls;
    std::map<quint32, SessionPtr> m_sessions;
    std::deque<HalfOpen> m_halfOpen;
    /// The sessions that we opened to a service, by our id. Only a service introduces callers.
    std::set<quint32> m_services;
};

} // namespace parlobox::rtmfp
