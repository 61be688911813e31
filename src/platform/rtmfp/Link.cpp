/*
 * Carries RTMP messages over flows: send() picks a flow by stream id and priority, while adopt()
 * hooks up the far end's flows, whose messages take() checks and passes on from the event loop.
 * Until open() brings a session, messages wait in m_unsent. The far end's first flow for our
 * stream becomes m_farControl, which the flows that we open later name as the one they answer.
 * Closing happens once, and from then on nothing queued by later() runs.
 */
#include "platform/rtmfp/Link.h"

#include "platform/rtmp/Messages.h"

#include <utility>

namespace parlobox::rtmfp {

namespace {

using rtmp::MessageType;

constexpr auto SIGNATURE = "TC";
constexpr quint8 HAS_STREAM_ID = 0x04;
constexpr quint64 MAX_STREAM_ID = 0xffffff;
constexpr quint16 SYNCHRONIZE_EVENT = 34;

QByteArray metadataFor(quint32 streamId) {
    return Writer().bytes(SIGNATURE).u8(HAS_STREAM_ID).vlu(streamId).data();
}

// Nothing without the signature and the flag, or if the id needs more than 24 bits. The limit is
// tested before the id is narrowed, so that 0x100000001 cannot pass for 1.
std::optional<quint32> streamIdOf(const ReceiveFlow& flow) {
    Reader in(flow.metadata());
    if (in.bytes(2) != SIGNATURE || !(in.u8() & HAS_STREAM_ID))
        return std::nullopt;
    const quint64 id = in.vlu();
    return id <= MAX_STREAM_ID ? in.result(static_cast<quint32>(id)) : std::nullopt;
}

/// These steer RTMP's chunk stream, whose job the flows do here.
bool isChunkControl(MessageType type) {
    // User control lies within that range but is let through, because take() finds the barriers in
    // it.
    return type <= MessageType::PeerBandwidth && type != MessageType::UserControl;
}

// Half of the key of m_sendFlows, so this also decides which messages share a flow: all but sound
// and video go with the commands.
Priority priorityOf(MessageType type) {
    return type == MessageType::Audio   ? Priority::Sound
           : type == MessageType::Video ? Priority::Video
                                        : Priority::Control;
}

// Only live media gets a deadline: a frame sent at 10,000 ms is given up at 12,500 ms, and sound
// at 11,500 ms. Codec headers are exempt, since what follows cannot be decoded without them.
Delivery deliveryOf(const rtmp::Message& message, Milliseconds now) {
    if (!isMedia(message.type))
        return {};
    const MediaPacket packet = toPacket(message);
    if (packet.isCodecHeader())
        return {};
    if (packet.isVideo())
        return {now + Link::VIDEO_LIFETIME, !packet.isKeyFrame()};
    return {now + Link::SOUND_LIFETIME};
}

} // namespace

Link::Link(Clock& clock, quint32 streamId) : m_clock(clock), m_streamId(streamId) {}

rtmp::TransportPtr Link::accept(Clock& clock, const SessionPtr& session, const ReceiveFlowPtr& control) {
    const auto streamId = streamIdOf(*control);
    if (!streamId)
        return nullptr;
    auto* link = new Link(clock, *streamId);
    link->m_isAccepted = true;
    // Adopted before opening, so that our control flow goes out as an answer to this one. adopt()
    // in turn reads m_isAccepted.
    link->adopt(control);
    link->open(session);
    return rtmp::TransportPtr(link);
}

void Link::open(const SessionPtr& session) {
    if (m_closed || !session || !session->isOpen())
        return fail("no answer");
    m_session = session;
    // Opened even if there is nothing to send, because releaseFlows() looks this flow up with
    // at(), which throws if it is missing.
    flowFor(m_streamId, Priority::Control);
    // Needs m_session to be set by now, or send() would queue these again.
    for (const rtmp::Message& message : std::exchange(m_unsent, {}))
        send(message);
}

void Link::send(const rtmp::Message& message) {
    if (m_closed || m_failed || isChunkControl(message.type))
        return;
    if (!m_session)
        return m_unsent.push_back(message);
    // A direct stream has one id, chosen by its subscriber.
    const quint32 streamId = m_streamId == CONNECTION_STREAM ? message.streamId : m_streamId;
    // The stream id is not in the message: the flow's metadata carries it. take() reads the same
    // layout.
    flowFor(streamId, priorityOf(message.type))
        .write(Writer().u8(static_cast<quint8>(message.type)).u32(message.timestamp).bytes(message.body).data(),
               deliveryOf(message, m_clock.elapsed()));
}

qint64 Link::backlog() const {
    qint64 bytes = 0;
    for (const auto& [key, flow] : m_sendFlows)
        bytes += flow->backlog();
    return bytes;
}

void Link::fail(const QString& reason) {
    // Only the first reason is reported. Sending stops at once, but closing waits for the event
    // loop, so that a flow's callback which leads here is not replaced while it runs.
    if (std::exchange(m_failed, true))
        return;
    later([this, reason] {
        close();
        emit closed(reason);
    });
}

void Link::later(std::function<void()> action) {
    // m_closed is tested when the action runs, not when it is queued. With the link as context, Qt
    // also drops the call if the link is destroyed first.
    const auto unlessClosed = [this, action = std::move(action)] {
        if (!m_closed)
            action();
    };
    QMetaObject::invokeMethod(this, unlessClosed, Qt::QueuedConnection);
}

void Link::deliver(const rtmp::Message& message) {
    emit received(message);
}

SendFlow& Link::flowFor(quint32 streamId, Priority priority) {
    std::shared_ptr<SendFlow>& flow = m_sendFlows[{streamId, priority}];
    if (flow)
        return *flow;
    flow = m_session->openFlow(metadataFor(streamId), priority,
                               m_farControl ? std::optional(m_farControl->id()) : std::nullopt);
    flow->onReturnFlow = [this](const ReceiveFlowPtr& answer) { adopt(answer); };
    // Only the control flow of the link's own stream ends the link; the far end may refuse a sound
    // or video flow and the rest goes on.
    if (streamId == m_streamId && priority == Priority::Control)
        flow->onRejected = [this] { fail("the other end closed the link or stopped answering"); };
    return *flow;
}

// A flow with unreadable metadata gets no onMessage here, which leaves a new flow to be rejected.
void Link::adopt(const ReceiveFlowPtr& flow) {
    const auto streamId = streamIdOf(*flow);
    if (!streamId)
        return;
    const bool isDirect = m_streamId != CONNECTION_STREAM;
    // A direct link uses its own id whatever the metadata says. The flow is held weakly, because
    // its onMessage owns this record and a strong pointer back would keep both alive for good.
    const auto incoming = std::make_shared<Incoming>(Incoming{flow, isDirect ? m_streamId : *streamId});
    flow->onMessage = [this, incoming](const QByteArray& bytes) { take(*incoming, bytes); };
    std::erase_if(m_receiveFlows, [](const auto& known) { return known.expired(); });
    m_receiveFlows.push_back(flow);
    if (m_farControl || *streamId != m_streamId)
        return;
    m_farControl = flow;
    // A publisher may close any of its flows without meaning anything by it.
    if (m_isAccepted || !isDirect)
        flow->onEnded = [this] { fail("the other end closed the link"); };
}

void Link::take(Incoming& incoming, const QByteArray& bytes) {
    const ReceiveFlowPtr flow = incoming.flow.lock();
    // Outlasts the message that followed the gap: if frame 2 is lost, frames 3 and 4 are dropped
    // below, until key frame 5 clears this and is delivered.
    incoming.awaitsKeyFrame = incoming.awaitsKeyFrame || flow->followsGap();
    Reader in(bytes);
    // Braces evaluate from left to right, which reading the type, the timestamp and the body in
    // turn depends on.
    const rtmp::Message message{static_cast<MessageType>(in.u8()), incoming.streamId, in.u32(), in.rest()};
    if (!in.ok() || isChunkControl(message.type))
        return;
    if (Reader event(message.body); message.type == MessageType::UserControl && event.u16() == SYNCHRONIZE_EVENT) {
        // Read ahead of the call, since the order in which arguments are evaluated is not fixed.
        const quint32 barrier = event.u32();
        return waitAtBarrier(flow, barrier, event.u32());
    }
    // Frames that had already arrived when the one before them was given up cannot be decoded.
    if (message.type == MessageType::Video) {
        const MediaPacket frame = toPacket(message);
        incoming.awaitsKeyFrame = incoming.awaitsKeyFrame && !frame.isKeyFrame();
        if (incoming.awaitsKeyFrame && !frame.isCodecHeader())
            return;
    }
    later([this, message] { deliver(message); });
}

/// A sender that needs an order across its flows has each wait here for the others.
void Link::waitAtBarrier(const ReceiveFlowPtr& flow, quint32 barrier, quint32 flowCount) {
    // With a flowCount of 3, the first two flows to arrive are suspended, and the third finds 2 +
    // 1 and releases them without waiting itself. A count of 0 or 1 holds up nobody.
    if (m_barriers.count(barrier) + 1 < flowCount) {
        flow->suspend();
        m_barriers.emplace(barrier, flow);
        return;
    }
    // Resuming from the event loop keeps a long series of barriers from nesting.
    while (const auto waiting = m_barriers.extract(barrier))
        later([other = waiting.mapped()] { other->resume(); });
}

void Link::releaseFlows() {
    // Rejecting the control flow tells the far end that the link is over, so that waits for our last words to arrive.
    const std::shared_ptr<SendFlow> control = m_sendFlows.at({m_streamId, Priority::Control});
    // Copies the weak pointers instead of using the link, which may be gone by the time the
    // control flow completes.
    const auto rejectAll = [flows = m_receiveFlows] {
        for (const auto& known : flows) {
            if (const ReceiveFlowPtr flow = known.lock())
                flow->reject();
        }
    };
    for (const auto& known : m_receiveFlows) {
        if (const ReceiveFlowPtr flow = known.lock()) {
            // An empty handler rather than none, because a new flow without one is rejected, and
            // that is to wait for the control flow.
            flow->onMessage = [](const QByteArray&) {};
            flow->onEnded = {};
        }
    }
    // Has to be in place before the loop below closes the control flow.
    if (control->isOpen())
        control->onComplete = rejectAll;
    else
        rejectAll();
    for (const auto& [key, flow] : m_sendFlows) {
        // These callbacks hold the link, which the flows may outlive.
        flow->onRejected = {};
        flow->onReturnFlow = {};
        flow->close();
    }
}

// Reached from both close() and the destructor, so the flows are released only the first time.
// Without a session there are none.
void Link::shutDown() {
    if (!std::exchange(m_closed, true) && m_session)
        releaseFlows();
}

} // namespace parlobox::rtmfp
