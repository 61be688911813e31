/*
 * Cuts messages into RTMP chunks and puts them together again. Writing keeps no state and gives
 * each message a full header, whereas reading remembers a header and an unfinished body per chunk
 * stream, because incoming chunks may leave fields out and interleave. Callers feed bytes and then
 * call next until it gives nothing. A chunk is consumed only when the whole of it has arrived;
 * until then it is parsed afresh each time.
 */
#include "platform/rtmp/Chunks.h"

#include "platform/rtmp/Bytes.h"

#include <QtEndian>

#include <algorithm>
#include <utility>

namespace parlobox::rtmp {

namespace {

constexpr quint32 EXTENDED_TIME = 0xFFFFFF;
constexpr quint32 NO_HEADER = 3;

// The ids must stay between 2 and 63, so that toChunks can fit one into a single byte below the
// two format bits.
quint32 chunkStreamFor(const Message& message) {
    if (message.type <= MessageType::PeerBandwidth)
        return 2;
    if (message.type == MessageType::Audio)
        return 4;
    if (message.type == MessageType::Video)
        return 6;
    return message.streamId == 0 ? 3 : 8;
}

quint32 readChunkStreamId(Cursor& in, quint32 lowBits) {
    if (lowBits > 1)
        return lowBits;
    // Low bits 0 and a byte 10 give 74; low bits 1 and the bytes 10, 1 give 64 + 10 + 256 = 330.
    const quint32 id = 64 + in.number(1);
    return lowBits == 1 ? id + 256 * in.number(1) : id;
}

/// Most senders repeat an extended time stamp in a message's later chunks, but some do not.
bool repeatsTime(QByteArrayView bytes, quint32 timeField) {
    // With fewer than four bytes at hand, only those are compared. A match makes readHeader ask
    // for all four and run short, so the chunk waits for more input.
    QByteArray expected;
    appendNumber(expected, timeField, 4);
    return expected.startsWith(bytes.first(std::min<qsizetype>(bytes.size(), 4)));
}

} // namespace

QByteArray toChunks(const Message& message, quint32 chunkSize) {
    const quint32 id = chunkStreamFor(message);
    QByteArray out;
    appendNumber(out, id, 1);
    appendNumber(out, std::min(message.timestamp, EXTENDED_TIME), 3);
    appendNumber(out, static_cast<quint32>(message.body.size()), 3);
    appendNumber(out, static_cast<quint32>(message.type), 1);
    // The stream id is the one little-endian field of the header, hence the swap.
    appendNumber(out, qbswap(message.streamId), 4);
    // The end is tested after a piece is written, so an empty body still gets its header, and 8192
    // bytes at a chunk size of 4096 make two chunks without an empty third.
    for (Cursor body(message.body);;) {
        if (message.timestamp >= EXTENDED_TIME)
            appendNumber(out, message.timestamp, 4);
        out.append(body.take(std::min<qsizetype>(body.rest().size(), chunkSize)));
        if (body.rest().isEmpty())
            return out;
        appendNumber(out, NO_HEADER << 6 | id, 1);
    }
}

std::optional<std::vector<Message>> splitAggregate(const Message& aggregate) {
    std::vector<Message> parts;
    quint32 shift = 0;
    for (Cursor in(aggregate.body); !in.rest().isEmpty();) {
        const auto type = static_cast<MessageType>(in.number(1));
        const quint32 length = in.number(3);
        quint32 time = in.number(3);
        time |= in.number(1) << 24;
        in.take(3);
        const QByteArrayView body = in.take(length);
        in.take(4);
        if (in.ranShort() || !(isMedia(type) || isData(type)))
            return std::nullopt;
        // The first part takes the aggregate's own time and the others keep their distance to it:
        // parts at 1000 and 1040 in an aggregate at 5000 come out at 5000 and 5040.
        if (parts.empty())
            shift = aggregate.timestamp - time;
        parts.push_back({type, aggregate.streamId, time + shift, body.toByteArray()});
    }
    return parts;
}

void ChunkReader::feed(QByteArrayView bytes) {
    m_buffer.remove(0, std::exchange(m_consumed, 0));
    m_buffer.append(bytes);
}

std::optional<Message> ChunkReader::next() {
    while (ChunkStream* stream = m_error.isEmpty() ? readChunk() : nullptr) {
        const Header& header = stream->header;
        if (stream->unfinished.size() == header.length) {
            // Emptying the stream is what makes readHeader treat its next chunk as the start of a
            // message.
            Message message{header.type, header.streamId, header.timestamp, takeUnfinished(*stream)};
            obey(message);
            return message;
        }
        if (m_unfinishedBytes > MAX_UNFINISHED_BYTES)
            m_error = "too many unfinished messages";
    }
    return std::nullopt;
}

// Works on a copy, which readChunk stores only once the chunk is complete; otherwise a second
// attempt would add the time delta twice. After a full header at 1000, a delta of 20 gives 1020,
// and a message that starts without a header reuses the delta and gives 1040.
ChunkReader::Header ChunkReader::readHeader(Cursor& in, quint32 format, const ChunkStream& stream) {
    Header header = stream.header;
    const bool starts = stream.unfinished.isEmpty();
    if (format <= 2) {
        header.timeField = in.number(3);
        header.extended = header.timeField == EXTENDED_TIME;
    }
    if (format <= 1) {
        header.length = in.number(3);
        header.type = static_cast<MessageType>(in.number(1));
    }
    if (format == 0)
        header.streamId = qbswap(in.number(4));
    if (header.extended && (format != NO_HEADER || starts || repeatsTime(in.rest(), header.timeField)))
        header.timeField = in.number(4);
    if (starts)
        header.timestamp = header.timeField + (format == 0 ? 0 : header.timestamp);
    return header;
}

const char* ChunkReader::objection(const Header& header, const ChunkStream& stream) {
    // A new chunk stream has type zero, so a first chunk that omits its type ends up here.
    if (header.type == MessageType{})
        return "a chunk belongs to no message";
    if (header.length > MAX_MESSAGE_BYTES)
        return "a message is too long";
    // A shorter length halfway could make the remaining size in readChunk negative.
    if (!stream.unfinished.isEmpty() && (header.length != stream.header.length || header.type != stream.header.type))
        return "a message changed between its chunks";
    return nullptr;
}

ChunkReader::ChunkStream* ChunkReader::readChunk() {
    Cursor in(QByteArrayView(m_buffer).sliced(m_consumed));
    const quint32 first = in.number(1);
    ChunkStream& stream = m_streams[readChunkStreamId(in, first & 0x3F)];
    const Header header = readHeader(in, first >> 6, stream);
    if (in.ranShort())
        return nullptr;
    if (const char* reason = objection(header, stream)) {
        m_error = reason;
        return nullptr;
    }
    const QByteArrayView piece = in.take(std::min<qsizetype>(m_chunkSize, header.length - stream.unfinished.size()));
    if (in.ranShort())
        return nullptr;
    // Nothing but the map entry has changed up to this point, so the early returns above leave the
    // chunk to be read again.
    m_consumed = m_buffer.size() - in.rest().size();
    m_unfinishedBytes += piece.size();
    stream.header = header;
    stream.unfinished.append(piece);
    return &stream;
}

QByteArray ChunkReader::takeUnfinished(ChunkStream& stream) {
    m_unfinishedBytes -= stream.unfinished.size();
    return std::exchange(stream.unfinished, {});
}

void ChunkReader::obey(const Message& message) {
    const quint32 number = Cursor(message.body).number(4);
    if (message.type == MessageType::SetChunkSize) {
        m_chunkSize = number;
        if (number == 0)
            m_error = "the chunk size is zero";
    } else if (message.type == MessageType::Abort) {
        // A lookup with find adds no entry for a chunk stream that was never seen.
        if (const auto found = m_streams.find(number); found != m_streams.end())
            takeUnfinished(found->second);
    }
}

} // namespace parlobox::rtmp
