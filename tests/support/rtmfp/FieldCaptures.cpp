/*
 * Reads captured RTMFP chunks from hex files and checks keying messages against the sizes and
 * leading bytes that librtmfp expects. The checks use EXPECT, so one failure doesn't hide the
 * next.
 */
#include "tests/support/rtmfp/FieldCaptures.h"

#include "platform/rtmfp/Wire.h"
#include "tests/support/Testing.h"

#include <QFile>

namespace parlobox::rtmfp {

namespace {

constexpr quint64 STATIC_KEY = 0x1d;
// Seven bytes long, which is why the checks below continue at offset 7.
const QByteArray NEITHER_HMAC_NOR_NUMBERS = QByteArray::fromHex("031a0000021e00");

QByteArray hexAfter(const QByteArray& line) {
    // Without a colon lastIndexOf gives -1, so the whole line is read as hex.
    return QByteArray::fromHex(line.mid(line.lastIndexOf(':') + 1).trimmed());
}

} // namespace

bool haveFieldCaptures() {
    return QFile::exists(vectorsPath("rtmfp-field/README.md"));
}

// Two kinds of comment line carry data, the datagram and its key, and other lines with a # are
// skipped. What remains is joined into one hex text, so a chunk may be broken over lines.
Capture captured(const char* name) {
    QByteArray hex;
    Capture capture;
    for (const QByteArray& line : readFile(vectorsPath(QString("rtmfp-field/%1.hex").arg(name))).split('\n')) {
        if (line.startsWith("# datagram"))
            capture.datagram = hexAfter(line);
        else if (line.startsWith("# AES"))
            capture.key = hexAfter(line);
        else if (!line.startsWith('#'))
            hex += line.trimmed();
    }
    Reader in(QByteArray::fromHex(hex));
    // One byte of type and two of length come before the payload. Bytes left over, or too few of
    // them, fail the test under the capture's name.
    const auto type = static_cast<ChunkType>(in.u8());
    capture.chunk = {type, in.bytes(in.u16())};
    EXPECT_TRUE(in.ok() && in.remaining() == 0) << name;
    return capture;
}

Chunk chunkOf(const char* name) {
    return captured(name).chunk;
}

QByteArray groupTwoCertificate(const KeyPair& key) {
    return Writer().option(STATIC_KEY, Writer().vlu(2).bytes(key.publicKey()).data()).data();
}

void expectServiceAnswerThatLibrtmfpTakes(const ResponderKeying& answer) {
    EXPECT_GE(answer.component.size(), 138);
    EXPECT_TRUE(answer.component.startsWith(NEITHER_HMAC_NOR_NUMBERS));
    // It takes the rest from offset 11 for the key: one option with a two-byte length and a one-byte group.
    EXPECT_EQ(answer.component.mid(7, 4), QByteArray::fromHex("81020d02"));
    // The length 81 02 holds seven bits a byte: 1 * 128 + 2 = 130, for the type, the group and a
    // key of 128 bytes. With the seven bytes before it and the two of the length itself that makes
    // 139.
    EXPECT_EQ(answer.component.size(), 7 + 4 + 128);
    EXPECT_EQ(answer.encode().payload.back(), 'X');
}

void expectPeerAnswerThatLibrtmfpTakes(const ResponderKeying& answer) {
    // Seven bytes, one of length, and the 0x41 = 65 that it announces, which are a type and 64
    // more.
    EXPECT_EQ(answer.component.size(), 73);
    EXPECT_TRUE(answer.component.startsWith(NEITHER_HMAC_NOR_NUMBERS + QByteArray::fromHex("410e")));
    EXPECT_EQ(answer.encode().payload.back(), 'X');
}

void expectPlayerKeyingThatLibrtmfpTakes(const InitiatorKeying& keying) {
    EXPECT_EQ(keying.cookie.size(), 64);
    Reader certificate(keying.certificate);
    // With a 128-byte key this is 130, which takes two bytes to write. Those are the 2 added
    // below.
    const quint64 firstOption = certificate.vlu();
    EXPECT_EQ(certificate.bytes(2), QByteArray::fromHex("1d02"));
    // It hashes the first option alone for the peer id, so that must be the whole certificate.
    EXPECT_EQ(firstOption + 2, keying.certificate.size());
    EXPECT_EQ(keying.component.size(), 76);
    EXPECT_EQ(keying.encode().payload.back(), 'X');
}

} // namespace parlobox::rtmfp
