#pragma once

#include "platform/rtmp/Message.h"

#include <QString>

#include <optional>
#include <unordered_map>
#include <vector>

namespace parlobox::rtmp {

class Cursor;

inline constexpr quint32 INITIAL_CHUNK_SIZE = 128;
inline constexpr quint32 MAX_MESSAGE_BYTES = 8 * 1024 * 1024;
/// For all the unfinished messages of one connection together.
inline constexpr qsizetype MAX_UNFINISHED_BYTES = 16 * 1024 * 1024;

/// The chunks of one message, the first with a full header.
QByteArray toChunks(const Message& message, quint32 chunkSize);

/// The media and data messages inside an aggregate message; none if it is malformed.
std::optional<std::vector<Message>> splitAggregate(const Message& aggregate);

/// Puts messages together from the chunks of one direction, and obeys the chunk size and abort messages among them.
class ChunkReader {
public:
    void feed(QByteArrayView bytes);
    /// None until more bytes are fed, and for good after an error.
    std::optional<Message> next();
    const QString& error() const { return m_error; }

private:
    /// What a chunk leaves out, it inherits from the last one on its chunk stream.
    struct Header {
        MessageType type{};
        quint32 streamId = 0;
        quint32 length = 0;
        quint32 timestamp = 0;
        quint32 timeField = 0;
        bool extended = false;
    };
    struct ChunkStream {
        Header header;
        QByteArray unfinished;
    };

    static Header readHeader(Cursor& in, quint32 format, const ChunkStream& stream);
    static const char* objection(const Header& header, const ChunkStream& stream);
    /// The chunk stream that has advanced by one chunk, or null.
    ChunkStream* readChunk();
    QByteArray takeUnfinished(ChunkStream& stream);
    void obey(const Message& message);

    QByteArray m_buffer;
    qsizetype m_consumed = 0;
    std::unordered_map<quint32, ChunkStream> m_streams;
    qsizetype m_unfinishedBytes = 0;
    quint32 m_chunkSize = INITIAL_CHUNK_SIZE;
    QString m_error;
};

} // namespace parlobox::rtmp
