#pragma once

#include "platform/rtmfp/Session.h"
#include "platform/rtmp/Transport.h"

namespace parlobox::rtmfp {

/// RTMP messages over a tree of flows (RFC 7425, section 5): a connection to a service, or one direct stream.
///
/// Commands, sound and video of each stream have a flow each, so that none holds up another.
class Link : public rtmp::Transport {
public:
    /// The stream of a connection's own commands, and the one that we use for every direct subscription.
    static constexpr quint32 CONNECTION_STREAM = 0;
    /// Some peers take a flow for a direct stream only with an id from 2000000 up, and an id below 2000128.
    static constexpr quint32 DIRECT_STREAM = 2000001;

    /// Live media that has not arrived after this long is given up.
    static constexpr Milliseconds SOUND_LIFETIME = 1500ms;
    static constexpr Milliseconds VIDEO_LIFETIME = 2500ms;

    /// Our side of a link that we start. It keeps what is sent until open() brings the session.
    Link(Clock& clock, quint32 streamId);
    ~Link() override { shutDown(); }

    /// The link that the far end starts with `control`; null if that flow does not carry RTMP messages.
    static rtmp::TransportPtr accept(Clock& clock, const SessionPtr& session,
                                     const std::shared_ptr<ReceiveFlow>& control);

    /// Null stands for a far end that could not be reached.
    void open(const SessionPtr& session);

    void send(const rtmp::Message& message) override;
    void close() override { shutDown(); }
    qint64 backlog() const override;
    /// Proven by the handshake, since a peer id is the hash of the certificate whose keys the far end holds.
    QString farID() const override {
        return m_session ? QString::fromLatin1(m_session->farCertificate().fingerprint.toHex()) : QString();
    }

protected:
    /// Ends the link and reports that.
    void fail(const QString& reason);
    /// Runs `action` from the event loop unless the link is closed first: handlers never run inside the protocol.
    void later(std::function<void()> action);
    virtual void deliver(const rtmp::Message& message);

private:
    using ReceiveFlowPtr = std::shared_ptr<ReceiveFlow>;
    struct Incoming {
        std::weak_ptr<ReceiveFlow> flow;
        quint32 streamId = 0;
        bool awaitsKeyFrame = false;
    };

    SendFlow& flowFor(quint32 streamId, Priority priority);
    void adopt(const ReceiveFlowPtr& flow);
    void take(Incoming& incoming, const QByteArray& bytes);
    void waitAtBarrier(const ReceiveFlowPtr& flow, quint32 barrier, quint32 flowCount);
    void releaseFlows();
    void shutDown();

    Clock& m_clock;
    quint32 m_streamId;
    bool m_isAccepted = false;
    bool m_failed = false;
    bool m_closed = false;
    SessionPtr m_session;
    std::vector<rtmp::Message> m_unsent;
    std::map<std::pair<quint32, Priority>, std::shared_ptr<SendFlow>> m_sendFlows;
    /// The far end's first flow for m_streamId. All that we open later answer it.
    ReceiveFlowPtr m_farControl;
    std::vector<std::weak_ptr<ReceiveFlow>> m_receiveFlows;
    std::multimap<quint32, ReceiveFlowPtr> m_barriers;
};

} // namespace parlobox::rtmfp
