#pragma once

#include "platform/rtmfp/Congestion.h"
#include "platform/rtmfp/FlowChunks.h"

#include <deque>
#include <functional>
#include <memory>
#include <ranges>

namespace parlobox::rtmfp {

class ReceiveFlow;

/// When the path is full, flows send in this order.
enum class Priority { Control, Sound, Video };

struct Delivery {
    /// The message is given up if it has not arrived by then. Without a deadline it is sent until it does.
    std::optional<Milliseconds> deadline;
    /// The message is useless without the one before it, like a video frame that is no key frame.
    bool needsPrevious = false;
};

/// Numbers a session's transmissions across all its flows: one that is overtaken too often was lost.
struct Transmissions {
    quint64 sent = 0;
    quint64 highestArrived = 0;
};

/// An ordered series of messages to the far end.
class SendFlow {
public:
    /// `wake` tells the session that there is something to send.
    SendFlow(quint64 id, Options startupOptions, Priority priority, std::function<void()> wake);

    void write(const QByteArray& message, const Delivery& delivery = {});
    /// What was written is still delivered.
    void close();
    bool isOpen() const { return !m_finalNumber; }
    /// Bytes that have yet to be sent, or to be sent again.
    qsizetype backlog() const;

    /// The far end refused the flow, or the session ended.
    std::function<void()> onRejected;
    /// The flow was closed, and the far end has all of it.
    std::function<void()> onComplete;
    /// The far end opened a flow in answer to this one.
    std::function<void(const std::shared_ptr<ReceiveFlow>&)> onReturnFlow;

private:
    friend class Sender;

    struct Fragment {
        quint64 number = 0;
        QByteArray data;
        bool beginsMessage = true;
        bool endsMessage = true;
        Delivery delivery;
        /// Messages that depend on each other share a chain.
        quint64 chain = 0;
        bool abandoned = false;
        bool sentAbandoned = false;
        /// 0 unless the fragment is in flight.
        qsizetype sizeInFlight = 0;
        quint64 transmission = 0;
        int timesOvertaken = 0;
        Milliseconds sentAt{0};
        /// Sent again only because its acknowledgement was overdue.
        int timesResentUnasked = 0;
    };

    /// Adds as many fragments as fit; false if there was none.
    bool fill(Packet& packet, Transmissions& transmissions, Milliseconds now);
    void acknowledge(const Ack& ack, Transmissions& transmissions, Feedback& feedback);
    void findLosses(const Transmissions& transmissions, Feedback& feedback);
    void loseAll();
    /// Sound that is not acknowledged `wait` after it was sent is sent again, a few times at most: it may have been the
    /// last for a while, with nothing behind it to show its loss. Returns when the next one will be due.
    std::optional<Milliseconds> resendOverdueSound(Milliseconds now, Milliseconds wait);
    void abandonLate(Milliseconds now);
    void reject();
    bool isStalled() const { return m_window == 0 && !m_rejected; }
    bool isComplete() const { return !isOpen() && m_queue.empty(); }

    /// The head of the queue that has been on its way; what waits behind it can be long.
    std::ranges::subrange<std::deque<Fragment>::iterator> started();
    bool isSendable(const Fragment& fragment) const;
    quint64 forwardNumber() const;
    Chunk encode(const Fragment& fragment, quint64 forward, quint64 previousInPacket) const;
    void land(Fragment& fragment);

    quint64 m_id;
    /// Repeated until the far end shows that it knows the flow.
    Options m_startupOptions;
    Priority m_priority;
    std::function<void()> m_wake;
    std::deque<Fragment> m_queue;
    quint64 m_lastNumber = 0;
    quint64 m_highestSent = 0;
    quint64 m_arrivedUpTo = 0;
    bool m_hasDeadlines = false;
    std::optional<quint64> m_finalNumber;
    quint64 m_chain = 0;
    bool m_chainBroken = false;
    bool m_rejected = false;
    qsizetype m_inFlight = 0;
    qsizetype m_window = 64 * Ack::BLOCK_SIZE;
};

} // namespace parlobox::rtmfp
