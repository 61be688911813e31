/*
 * Rewrites an FLV file tag by tag, gathering sound frames in a pending tag until enough have come,
 * and copying the other tags through as they are met.
 */
#include "bench/wall/FlvRepack.h"

#include <QtEndian>

namespace parlobox::bench {

namespace {

constexpr int HEADER_SIZE = 9;
constexpr int TAG_HEADER_SIZE = 11;
constexpr int SOUND = 8;

struct Tag {
    int type = 0;
    quint32 timestamp = 0;
    QByteArray body;
};

quint32 read24(const char* bytes) {
    const auto* data = reinterpret_cast<const uchar*>(bytes);
    return quint32(data[0]) << 16 | quint32(data[1]) << 8 | data[2];
}

void write24(QByteArray& out, quint32 value) {
    out.append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

void writeTag(QByteArray& out, const Tag& tag) {
    out.append(char(tag.type));
    write24(out, quint32(tag.body.size()));
    // The low 24 bits come first and the high byte follows: 0x01234567 is written as 23 45 67 01.
    write24(out, tag.timestamp & 0xFFFFFF);
    out.append(char(tag.timestamp >> 24));
    write24(out, 0);
    out.append(tag.body);
    // Each tag is followed by its own length, header included: a body of 65 bytes gives 76.
    const quint32 size = qToBigEndian(quint32(TAG_HEADER_SIZE + tag.body.size()));
    out.append(reinterpret_cast<const char*>(&size), 4);
}

} // namespace

QByteArray packSoundFrames(const QByteArray& flv, int frames) {
    // The file header is followed by a four-byte size field before the first tag, so both are
    // checked and copied together.
    if (flv.size() < HEADER_SIZE + 4 || !flv.startsWith("FLV"))
        return {};
    QByteArray out = flv.left(HEADER_SIZE + 4);
    Tag pending;
    int pendingFrames = 0;
    for (qsizetype at = HEADER_SIZE + 4; at + TAG_HEADER_SIZE <= flv.size();) {
        const char* header = flv.constData() + at;
        const qsizetype size = read24(header + 1);
        if (at + TAG_HEADER_SIZE + size + 4 > flv.size())
            return {};
        const Tag tag{header[0] & 0x1F, read24(header + 4) | quint32(uchar(header[7])) << 24,
                      flv.mid(at + TAG_HEADER_SIZE, size)};
        at += TAG_HEADER_SIZE + size + 4;
        // A sound body of one byte holds the format but no frame, so it is passed on without being
        // counted.
        if (tag.type != SOUND || tag.body.size() < 2) {
            writeTag(out, tag);
            continue;
        }
        // The first byte says the format; the frames follow it.
        if (pendingFrames == 0)
            pending = tag;
        else
            pending.body.append(tag.body.mid(1));
        if (++pendingFrames == frames) {
            writeTag(out, pending);
            pendingFrames = 0;
        }
    }
    return out;
}

} // namespace parlobox::bench
