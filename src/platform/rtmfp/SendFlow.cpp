/*
 * Cuts messages into numbered fragments and keeps them queued until they have arrived or are given
 * up. fill() sends fragments that are not in flight; acknowledge() removes what arrived, and
 * findLosses(), resendOverdueSound() and loseAll() put others back to be sent again. A fragment is
 * in flight exactly while its sizeInFlight is not 0, and m_inFlight is the sum of those sizes. The
 * queue stays sorted by number, which started() relies on for its search.
 */
#include "platform/rtmfp/SendFlow.h"

#include <algorithm>
#include <utility>

namespace parlobox::rtmfp {

namespace {

/// Leaves room in a packet for the chunk's header and a flow's startup options.
constexpr qsizetype MAX_FRAGMENT_SIZE = Packet::CHUNK_SPACE - 80;
/// A receiver that falls this far behind has stopped reading.
constexpr std::size_t MAX_QUEUED_FRAGMENTS = 16384;
// Caps the far end's figure before it is multiplied into bytes, so the product cannot overflow.
constexpr quint64 MAX_WINDOW_BLOCKS = 1 << 20;
constexpr int OVERTAKEN_WHEN_LOST = 3;
/// At a tenth lost each way, one sound packet in a thousand still waits for the next one to show its loss.
constexpr int MAX_UNASKED_RESENDS = 2;
/// Sound is sent again at the first sign of a loss: a copy sent in vain is small, and one sent late is a gap.
constexpr int SOUND_OVERTAKEN_WHEN_LOST = 1;

} // namespace

SendFlow::SendFlow(quint64 id, Options startupOptions, Priority priority, std::function<void()> wake)
    : m_id(id), m_startupOptions(std::move(startupOptions)), m_priority(priority), m_wake(std::move(wake)) {}

void SendFlow::write(const QByteArray& message, const Delivery& delivery) {
    // reject() closes the flow, so the next check drops this message as well.
    if (m_queue.size() > MAX_QUEUED_FRAGMENTS)
        reject();
    if (!isOpen() || (delivery.needsPrevious && m_chainBroken))
        return;
    // A message that stands alone starts a new chain, and with it ends the dropping of dependent
    // messages.
    if (!delivery.needsPrevious) {
        ++m_chain;
        m_chainBroken = false;
    }
    m_hasDeadlines = m_hasDeadlines || delivery.deadline;
    // The test for offset 0 gives an empty message one empty fragment. A message of exactly two
    // full fragments ends with the second, without an empty third.
    for (qsizetype offset = 0; offset == 0 || offset < message.size(); offset += MAX_FRAGMENT_SIZE) {
        m_queue.push_back({.number = ++m_lastNumber,
                           .data = message.mid(offset, MAX_FRAGMENT_SIZE),
                           .beginsMessage = offset == 0,
                           .endsMessage = offset + MAX_FRAGMENT_SIZE >= message.size(),
                           .delivery = delivery,
                           .chain = m_chain});
    }
    m_wake();
}

void SendFlow::close() {
    if (!isOpen())
        return;
    // The end takes a number of its own and travels as an empty, abandoned fragment, so the
    // receiver can acknowledge it like any other.
    m_finalNumber = ++m_lastNumber;
    m_queue.push_back({.number = m_lastNumber, .abandoned = true});
    m_wake();
}

qsizetype SendFlow::backlog() const {
    qsizetype bytes = 0;
    for (const Fragment& fragment : m_queue)
        bytes += fragment.sizeInFlight == 0 ? fragment.data.size() : 0;
    return bytes;
}

bool SendFlow::fill(Packet& packet, Transmissions& transmissions, Milliseconds now) {
    quint64 previous = 0;
    // Taken once for the packet, so all its chunks carry the same number.
    const quint64 forward = forwardNumber();
    for (Fragment& fragment : m_queue) {
        // The window is checked before each fragment, so the last one may exceed it. A rejected
        // flow ignores it, for only empty fragments are left and the end must still get out.
        if (m_inFlight >= m_window && !m_rejected)
            break;
        if (!isSendable(fragment))
            continue;
        Chunk chunk = encode(fragment, forward, previous);
        // Stopping here, rather than trying a smaller one behind it, keeps the fragments in order.
        if (chunk.size() > packet.room())
            break;
        fragment.sizeInFlight = chunk.size();
        fragment.sentAbandoned = fragment.abandoned;
        // A fragment sent again gets a new transmission number, so losses are judged by the order
        // of sending, not by the fragment's place in the flow.
        fragment.transmission = ++transmissions.sent;
        fragment.timesOvertaken = 0;
        fragment.sentAt = now;
        m_inFlight += chunk.size();
        packet.chunks.push_back(std::move(chunk));
        previous = fragment.number;
    }
    m_highestSent = std::max(m_highestSent, previous);
    return previous != 0;
}

void SendFlow::acknowledge(const Ack& ack, Transmissions& transmissions, Feedback& feedback) {
    m_startupOptions.clear();
    m_window = static_cast<qsizetype>(std::min(ack.freeBlocks, MAX_WINDOW_BLOCKS)) * Ack::BLOCK_SIZE;
    m_arrivedUpTo = std::max(m_arrivedUpTo, ack.received.cumulative());
    const auto arrived = [&](const Fragment& fragment) { return ack.received.contains(fragment.number); };
    const auto sent = started();
    for (Fragment& fragment : sent) {
        if (fragment.sizeInFlight == 0 || !arrived(fragment))
            continue;
        transmissions.highestArrived = std::max(transmissions.highestArrived, fragment.transmission);
        feedback.acknowledged += fragment.sizeInFlight;
        land(fragment);
    }
    // This also removes fragments that were taken for lost but did arrive. Those in flight had to
    // land above, or m_inFlight would keep their bytes for good.
    m_queue.erase(std::remove_if(sent.begin(), sent.end(), arrived), sent.end());
    // The receiver still waits for something that was abandoned, and no later fragment is left to tell it so.
    if (m_queue.empty() && m_arrivedUpTo < m_lastNumber)
        m_queue.push_back({.number = m_lastNumber, .abandoned = true});
    // The handler is taken out before it runs, so it runs once at most.
    if (isComplete() && onComplete)
        std::exchange(onComplete, {})();
}

void SendFlow::findLosses(const Transmissions& transmissions, Feedback& feedback) {
    for (Fragment& fragment : started()) {
        if (fragment.sizeInFlight == 0 || fragment.transmission >= transmissions.highestArrived)
            continue;
        feedback.overtaken = true;
        const int threshold = m_priority == Priority::Sound ? SOUND_OVERTAKEN_WHEN_LOST : OVERTAKEN_WHEN_LOST;
        // The count goes up once per call, however many later transmissions arrived. Video sent as
        // number 5 is lost at the third call that finds a higher one arrived, sound at the first.
        // Landing it makes it sendable again.
        if (++fragment.timesOvertaken >= threshold) {
            feedback.lost = true;
            land(fragment);
        }
    }
}

std::optional<Milliseconds> SendFlow::resendOverdueSound(Milliseconds now, Milliseconds wait) {
    if (m_priority != Priority::Sound)
        return std::nullopt;
    std::optional<Milliseconds> next;
    for (Fragment& fragment : started()) {
        // The count is never reset, so the limit holds for the fragment's whole life. After that,
        // only being overtaken or the session's timeout sends it again.
        if (fragment.sizeInFlight == 0 || fragment.timesResentUnasked >= MAX_UNASKED_RESENDS)
            continue;
        if (now < fragment.sentAt + wait) {
            next = std::min(next.value_or(fragment.sentAt + wait), fragment.sentAt + wait);
            continue;
        }
        // Without a sign of congestion: it may well have arrived, and its acknowledgement was lost.
        ++fragment.timesResentUnasked;
        land(fragment);
    }
    return next;
}

void SendFlow::loseAll() {
    for (Fragment& fragment : started())
        land(fragment);
}

void SendFlow::abandonLate(Milliseconds now) {
    if (!m_hasDeadlines && !m_rejected)
        return;
    std::optional<quint64> brokenChain;
    for (Fragment& fragment : m_queue) {
        const auto& deadline = fragment.delivery.deadline;
        // One late fragment takes down those behind it in its chain that have a deadline too. With
        // deadlines at 500, 540 and 580 ms in one chain, all three are given up at 510 ms, while
        // the next chain stays.
        if (fragment.abandoned || !deadline || (now < *deadline && brokenChain != fragment.chain))
            continue;
        fragment.abandoned = true;
        fragment.data.clear();
        brokenChain = fragment.chain;
    }
    // If the newest chain broke, write() must refuse messages that would continue it.
    m_chainBroken = m_chainBroken || brokenChain == m_chain;
    // The last one stays, to carry the news to the receiver.
    while (m_queue.size() > 1 && m_queue.front().abandoned && m_queue.front().sizeInFlight == 0)
        m_queue.pop_front();
}

void SendFlow::reject() {
    // close() below changes the answer, and a flow that we had closed ourselves is not reported as
    // refused.
    const bool wasOpen = isOpen();
    m_rejected = true;
    for (Fragment& fragment : m_queue) {
        fragment.abandoned = true;
        fragment.data.clear();
    }
    close();
    if (const auto notify = std::exchange(onRejected, {}); notify && wasOpen)
        notify();
}

std::ranges::subrange<std::deque<SendFlow::Fragment>::iterator> SendFlow::started() {
    return {m_queue.begin(), std::ranges::upper_bound(m_queue, m_highestSent, {}, &Fragment::number)};
}

bool SendFlow::isSendable(const Fragment& fragment) const {
    // Other abandoned fragments need no chunk: once they reach the front, the forward number
    // covers them.
    return fragment.sizeInFlight == 0 &&
           (!fragment.abandoned || &fragment == &m_queue.front() || fragment.number == m_finalNumber);
}

quint64 SendFlow::forwardNumber() const {
    if (m_queue.empty())
        return m_lastNumber;
    const Fragment& first = m_queue.front();
    // With 12 at the front, the receiver is told to stop waiting up to 11, or up to 12 if that was
    // abandoned. While a copy with its data is still in flight it stays 11, since that copy may
    // yet arrive.
    const bool mayStillArrive = !first.abandoned || (first.sizeInFlight > 0 && !first.sentAbandoned);
    return mayStillArrive ? first.number - 1 : first.number;
}

Chunk SendFlow::encode(const Fragment& fragment, quint64 forward, quint64 previousInPacket) const {
    const bool isFirstInPacket = previousInPacket == 0;
    const UserData chunk{.flowId = m_id,
                         .sequenceNumber = fragment.number,
                         .forwardSequenceNumber = forward,
                         .beginsMessage = fragment.beginsMessage,
                         .endsMessage = fragment.endsMessage,
                         .abandoned = fragment.abandoned,
                         .endsFlow = fragment.number == m_finalNumber,
                         .options = isFirstInPacket ? m_startupOptions : Options(),
                         .data = fragment.data};
    // True only for a direct successor: 6 after 5, but not 8 after 5.
    return chunk.encode(!isFirstInPacket && fragment.number == previousInPacket + 1);
}

void SendFlow::land(Fragment& fragment) {
    // Landing twice does no harm, as the second time subtracts 0; loseAll() depends on that.
    m_inFlight -= std::exchange(fragment.sizeInFlight, 0);
}

} // namespace parlobox::rtmfp
