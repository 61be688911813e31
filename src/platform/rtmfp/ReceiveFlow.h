#pragma once

#include "platform/rtmfp/FlowChunks.h"

#include <functional>

namespace parlobox::rtmfp {

/// Puts the fragments of one of the far end's flows back into messages, in order.
class ReceiveFlow {
public:
    /// `wake` tells the session that the flow has news for its sender.
    ReceiveFlow(quint64 id, QByteArray metadata, std::function<void()> wake);

    quint64 id() const { return m_id; }
    const QByteArray& metadata() const { return m_metadata; }

    /// Whether the sender gave up on something between the message being delivered and the one before.
    bool followsGap() const { return m_followsGap; }

    /// Tells the sender to stop. Nothing more is delivered.
    void reject();
    /// Holds messages back; once the buffer is full, the sender has to wait too.
    void suspend() { m_suspended = true; }
    void resume();

    /// A new flow for which nobody sets this is rejected.
    std::function<void(const QByteArray&)> onMessage;
    /// Nothing more will come: the sender closed the flow, or it broke the limits.
    std::function<void()> onEnded;

private:
    friend class Receiver;

    /// True if the sender should hear about this fragment at once.
    bool take(const UserData& fragment);
    std::vector<Chunk> acknowledgement() const;
    /// The memory held, counting the bookkeeping so that empty fragments are not free.
    qsizetype held() const { return m_waitingSize + m_message.size(); }
    bool hasEverything() const { return m_finalNumber && m_received.cumulative() >= *m_finalNumber; }
    void fail();

    void deliver();
    void assemble(const UserData& fragment);
    quint64 freeBlocks() const;

    quint64 m_id;
    QByteArray m_metadata;
    std::function<void()> m_wake;
    SequenceSet m_received;
    std::optional<quint64> m_finalNumber;
    std::map<quint64, UserData> m_waiting;
    qsizetype m_waitingSize = 0;
    QByteArray m_message;
    /// The fragment that would continue m_message; 0 between messages.
    quint64 m_expected = 0;
    quint64 m_deliveredUpTo = 0;
    bool m_followsGap = false;
    bool m_suspended = false;
    bool m_rejected = false;
};

} // namespace parlobox::rtmfp
