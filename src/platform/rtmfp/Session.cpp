/*
 * Runs one encrypted session once its handshake is done. Arriving packets are decrypted, their
 * flow data and acknowledgements go to the receiver and the sender, and control chunks are
 * answered here. What the flows want to send is gathered in flush(), sealed in send() and passed
 * to the host. One alarm drives pings, repeated closing requests and the flows' own deadlines.
 * Once the session leaves Open it never returns, and its flows are rejected. A shared_ptr must own
 * the object before packets or alarms reach it.
 */
#include "platform/rtmfp/Session.h"

#include <algorithm>
#include <utility>

namespace parlobox::rtmfp {

namespace {

constexpr Milliseconds REMINDER_INTERVAL = 5s;
/// How long pings may go unanswered.
constexpr Milliseconds PATIENCE = 30s;
constexpr Milliseconds CLOSING_TIME = 90s;
/// Long enough to confirm three repeats of the far end's request to close.
constexpr Milliseconds LINGER_TIME = 19s;
constexpr Milliseconds LIVE_MEMORY = 800ms;
constexpr Milliseconds CHALLENGE_INTERVAL = 1s;
constexpr qsizetype CHALLENGE_SIZE = 16;

} // namespace

Session::Session(Clock& clock, SessionHost& host, Agreement agreement)
    : m_clock(clock),
      m_host(host),
      m_agreement(std::move(agreement)),
      m_cipher(m_agreement.keys),
      m_sender(clock, m_roundTrip, [this] { flush(); }),
      m_receiver(clock, std::bind_front(&Session::offer, this), [this] { flush(); }),
      m_alarm(clock) {
    setKeepAlive(m_keepAlive);
}

std::shared_ptr<SendFlow> Session::openFlow(const QByteArray& metadata, Priority priority,
                                            std::optional<quint64> returnOf) {
    return m_sender.open(metadata, priority, returnOf);
}

void Session::setKeepAlive(Milliseconds period) {
    if (!isOpen())
        return;
    // With the default 10 s and a silent far end, pings go out at about 10, 15, 20, 25, 30 and 35
    // s, and the session is aborted at 40 s.
    m_keepAlive = period;
    m_remindAt = m_clock.elapsed() + period;
    m_giveUpAt = m_remindAt + PATIENCE;
    schedule();
}

void Session::close() {
    if (!isOpen())
        return;
    sendChunk({ChunkType::Close});
    enter(State::Closing, CLOSING_TIME);
}

void Session::abort() {
    // The chunk has to go before enter(), because sendChunk() drops everything once the state is
    // Ended. A lingering session has already confirmed the far end's request, so it sends nothing
    // here.
    if (m_state == State::Open || m_state == State::Closing)
        sendChunk({ChunkType::CloseAck});
    enter(State::Ended);
}

void Session::receive(const QByteArray& datagram, const Address& from) {
    const auto packet = m_cipher.open(datagram);
    if (!packet || packet->mode == Mode::Startup || packet->mode == m_agreement.role)
        return;
    // The last outside reference to the session may be dropped during this call.
    const SessionPtr keep = shared_from_this();
    m_receiving = true;
    m_roundTrip.observe(*packet, m_clock.elapsed());
    setKeepAlive(m_keepAlive);
    if (!std::exchange(m_proven, true) && isOpen())
        m_host.sessionProven(*this);
    // Flow data goes first, because a Close in the same packet rejects all flows.
    if (isOpen())
        handleFlows(*packet);
    for (const Chunk& chunk : packet->chunks)
        handleControl(chunk, from);
    // Checked after the control chunks, since a ping reply among them may just have made `from`
    // the far address.
    if (isOpen() && from != farAddress())
        challenge(from);
    m_receiving = false;
    flush();
}

void Session::handleFlows(const Packet& packet) {
    std::vector<UserData> fragments;
    std::vector<Ack> acks;
    std::optional<UserData> previous;
    for (const Chunk& chunk : packet.chunks) {
        if (chunk.type == ChunkType::UserData || chunk.type == ChunkType::NextUserData) {
            // Each fragment is parsed with the one before it at hand. After a failed parse the
            // next chunk gets none.
            previous = UserData::parse(chunk, previous);
            if (previous)
                fragments.push_back(*previous);
        } else if (chunk.type == ChunkType::RangeAck || chunk.type == ChunkType::BitmapAck) {
            if (auto ack = Ack::parse(chunk))
                acks.push_back(std::move(*ack));
        }
    }
    if (packet.timeCritical)
        m_liveUntil = m_clock.elapsed() + LIVE_MEMORY;
    if (packet.timeCriticalReverse)
        m_sender.yieldForAWhile();
    if (!acks.empty())
        m_sender.acknowledge(acks);
    if (!fragments.empty())
        m_receiver.take(fragments, packet.timeCritical);
}

void Session::handleControl(const Chunk& chunk, const Address& from) {
    if (chunk.type == ChunkType::CloseAck)
        return enter(State::Ended);
    // Repeated requests are confirmed too, also while this side is closing or lingering, as the
    // far end may have missed the first confirmation.
    if (chunk.type == ChunkType::Close && m_state != State::Ended)
        sendChunk({ChunkType::CloseAck});
    if (!isOpen())
        return;
    switch (chunk.type) {
    case ChunkType::Close:
        return enter(State::Lingering, LINGER_TIME);
    case ChunkType::Ping:
        return sendChunk({ChunkType::PingReply, chunk.payload});
    case ChunkType::PingReply:
        if (from == m_challenged && equalSecrets(chunk.payload, m_challenge))
            m_agreement.farAddress = std::exchange(m_challenged, {});
        return;
    case ChunkType::BufferProbe:
        return m_receiver.acknowledgeNow(Reader(chunk.payload).vlu());
    case ChunkType::FlowException:
        return m_sender.reject(Reader(chunk.payload).vlu());
    case ChunkType::ForwardedHello:
        if (const auto forwarded = ForwardedHello::parse(chunk.payload))
            m_host.answerHello(*this, forwarded->hello, forwarded->replyTo);
        return;
    default:
        return;
    }
}

void Session::offer(const std::shared_ptr<ReceiveFlow>& flow, std::optional<quint64> returnOf) {
    const auto answered = returnOf ? m_sender.find(*returnOf) : nullptr;
    // A flow that claims to answer one of ours is offered only while ours is still open.
    if (!isOpen() || (returnOf && !(answered && answered->isOpen())))
        return;
    // The callback is copied because it may close the session, and enter() clears onFlow while the
    // callback is still running.
    if (const auto notify = answered ? answered->onReturnFlow : onFlow)
        notify(flow);
}

/// Anybody can resend a packet from elsewhere. The session moves only when the far end answers from the new address.
void Session::challenge(const Address& newAddress) {
    if (m_clock.elapsed() < m_nextChallengeAt)
        return;
    m_nextChallengeAt = m_clock.elapsed() + CHALLENGE_INTERVAL;
    // Repeated pings to one address carry the same bytes, so a late reply to an earlier ping still
    // counts. A different address gets new bytes.
    if (std::exchange(m_challenged, newAddress) != newAddress)
        m_challenge = secureRandom(CHALLENGE_SIZE);
    sendChunk({ChunkType::Ping, m_challenge}, newAddress);
}

// The state changes before the flows are rejected, so a callback that calls close() finds nothing
// left to do. Only Closing has reminders; in Lingering both deadlines coincide, and keepAlive()
// goes straight to abort(). The alarm is stopped because schedule() would otherwise keep an
// earlier one.
void Session::enter(State state, Milliseconds duration) {
    if (m_state == State::Ended)
        return;
    const SessionPtr keep = shared_from_this();
    m_state = state;
    m_giveUpAt = m_clock.elapsed() + duration;
    m_remindAt = state == State::Closing ? m_clock.elapsed() + REMINDER_INTERVAL : m_giveUpAt;
    onFlow = {};
    m_receiver.rejectAll();
    m_sender.rejectAll();
    m_alarm.stop();
    if (state == State::Ended)
        m_host.sessionEnded(*this);
    else
        schedule();
}

// Sends packets until neither the sender nor the receiver has anything to add, then sets the
// alarm.
void Session::flush() {
    while (isOpen() && !m_receiving) {
        Packet packet;
        m_sender.fill(packet);
        m_receiver.fill(packet);
        if (packet.chunks.empty())
            return schedule();
        send(std::move(packet), farAddress());
    }
}

void Session::keepAlive() {
    const Milliseconds now = m_clock.elapsed();
    if (now >= m_giveUpAt)
        return abort();
    if (now >= m_remindAt) {
        sendChunk({isOpen() ? ChunkType::Ping : ChunkType::Close});
        m_remindAt = now + REMINDER_INTERVAL;
    }
}

void Session::schedule() {
    if (m_state == State::Ended)
        return;
    Milliseconds due = std::min(m_remindAt, m_giveUpAt);
    if (isOpen())
        due = std::min({due, m_sender.nextDeadline().value_or(due), m_receiver.nextDeadline().value_or(due)});
    // An alarm that comes too early is left alone. If it stands at 10 s and a packet at 4 s moves
    // the ping to 14 s, it still fires at 10 s, finds no ping due and is set again.
    if (m_alarm.isRunning() && m_alarmAt <= due)
        return;
    m_alarmAt = due;
    m_alarm.startOnce(due - m_clock.elapsed(), [this] {
        const SessionPtr keep = shared_from_this();
        keepAlive();
        flush();
        // flush() sets the alarm only for an open session, so a closing or lingering one depends
        // on this call.
        schedule();
    });
}

void Session::sendChunk(const Chunk& chunk, const Address& to) {
    if (m_state != State::Ended)
        send({.chunks = {chunk}}, to);
}

void Session::send(Packet packet, const Address& to) {
    packet.mode = m_agreement.role;
    // Tells the far end that live media is arriving here on another session. In handleFlows() this
    // flag makes the receiving side's sender yield.
    packet.timeCriticalReverse = m_host.receivesLiveMediaBeside(*this);
    m_roundTrip.stamp(packet, m_clock.elapsed());
    m_host.send(m_cipher.seal(m_agreement.farId, packet), to);
}

} // namespace parlobox::rtmfp
