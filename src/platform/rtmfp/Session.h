#pragma once

#include "platform/rtmfp/Certificate.h"
#include "platform/rtmfp/PacketCipher.h"
#include "platform/rtmfp/Receiver.h"
#include "platform/rtmfp/Sender.h"
#include "platform/rtmfp/StartupChunks.h"

namespace parlobox::rtmfp {

class Session;

/// What a session needs from its endpoint.
class SessionHost {
public:
    virtual ~SessionHost() = default;

    virtual void send(const QByteArray& datagram, const Address& to) = 0;
    /// `session` passed on a hello that `from` sent to its far end.
    virtual void answerHello(const Session& session, const InitiatorHello& hello, const Address& from) = 0;
    /// Whether live media is arriving on any session but this one.
    virtual bool receivesLiveMediaBeside(const Session& session) const = 0;
    /// The far end has shown that it holds the keys.
    virtual void sessionProven(Session& session) = 0;
    /// The session has nothing more to say.
    virtual void sessionEnded(Session& session) = 0;
};

/// What a handshake ends with.
struct Agreement {
    Mode role = Mode::Initiator;
    quint32 nearId = 0;
    quint32 farId = 0;
    Address farAddress;
    Certificate farCertificate;
    SessionKeys keys;
};

/// An encrypted two-way path to one endpoint, which carries any number of flows.
///
/// The callbacks of a session and its flows may write, close and reject, but must not destroy the endpoint.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(Clock& clock, SessionHost& host, Agreement agreement);

    bool isOpen() const { return m_state == State::Open; }
    quint32 nearId() const { return m_agreement.nearId; }
    const Address& farAddress() const { return m_agreement.farAddress; }
    const Certificate& farCertificate() const { return m_agreement.farCertificate; }
    std::optional<quint64> followedGroup() const { return m_agreement.keys.followedGroup; }
    bool receivesLiveMedia() const { return m_clock.elapsed() < m_liveUntil; }

    /// `returnOf` names the far end's flow that the new one answers. The session must be open.
    std::shared_ptr<SendFlow> openFlow(const QByteArray& metadata, Priority priority = Priority::Control,
                                       std::optional<quint64> returnOf = std::nullopt);
    /// Sends a chunk once, outside any flow.
    void sendChunk(const Chunk& chunk) { sendChunk(chunk, farAddress()); }
    /// How long the far end may be silent before it is pinged.
    void setKeepAlive(Milliseconds period);
    /// Ends all flows, and repeats the request until the far end confirms it.
    void close();
    /// Ends all flows and says so once, for an endpoint that cannot wait.
    void abort();

    void receive(const QByteArray& datagram, const Address& from);

    /// The far end opened a flow that answers none of ours.
    std::function<void(const std::shared_ptr<ReceiveFlow>&)> onFlow;

private:
    enum class State { Open, Closing, Lingering, Ended };

    void handleFlows(const Packet& packet);
    void handleControl(const Chunk& chunk, const Address& from);
    void offer(const std::shared_ptr<ReceiveFlow>& flow, std::optional<quint64> returnOf);
    void challenge(const Address& newAddress);
    void enter(State state, Milliseconds duration = {});

    void flush();
    void keepAlive();
    void schedule();
    void sendChunk(const Chunk& chunk, const Address& to);
    void send(Packet packet, const Address& to);

    Clock& m_clock;
    SessionHost& m_host;
    Agreement m_agreement;
    PacketCipher m_cipher;
    RoundTrip m_roundTrip;
    Sender m_sender;
    Receiver m_receiver;
    State m_state = State::Open;
    bool m_proven = false;
    /// While a packet is handled, answers wait so that they can share a packet.
    bool m_receiving = false;

    Milliseconds m_keepAlive = 10s;
    /// When to ping, or to repeat the request to close; and when to stop trying.
    Milliseconds m_remindAt;
    Milliseconds m_giveUpAt;
    Milliseconds m_liveUntil{0};
    /// One timer serves all deadlines. It is only ever moved to an earlier time, so a packet costs no timer.
    Timer m_alarm;
    Milliseconds m_alarmAt{0};

    Address m_challenged;
    QByteArray m_challenge;
    Milliseconds m_nextChallengeAt{0};
};

using SessionPtr = std::shared_ptr<Session>;

} // namespace parlobox::rtmfp
