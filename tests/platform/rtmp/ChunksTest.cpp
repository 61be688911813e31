/*
 * Tests how RTMP chunks are read, written and refused, and how aggregates are split. Input is
 * mostly spelled out as bytes and fed to a reader one at a time, with finished messages taken out
 * after each byte. Written messages go back through the same reader, and refused input is judged
 * by the reason that the reader keeps.
 */
#include "platform/rtmp/Chunks.h"

#include "platform/rtmp/Messages.h"
#include "tests/support/Testing.h"

namespace parlobox::rtmp {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

QByteArray hex(const char* digits) {
    // `fromHex` skips whatever is not a hex digit, so the spaces in the test data can set the
    // fields apart.
    return QByteArray::fromHex(digits);
}

/// Feeds one byte at a time, so that every field is also met cut short.
std::vector<Message> readAll(ChunkReader& reader, const QByteArray& bytes) {
    std::vector<Message> messages;
    for (const char& byte : bytes) {
        reader.feed({&byte, 1});
        while (auto message = reader.next())
            messages.push_back(*message);
    }
    return messages;
}

std::vector<Message> readAll(const QByteArray& bytes) {
    ChunkReader reader;
    auto messages = readAll(reader, bytes);
    // This overload is for good input only. Tests that expect an error pass a reader of their own.
    EXPECT_EQ(reader.error(), "");
    return messages;
}

Message audio(quint32 time, const QByteArray& body) {
    return {MessageType::Audio, 1, time, body};
}

TEST(Chunks, ShortHeadersInheritAndAddUp) {
    // The first header gives the time 0x3e8, which is 1000. The next two add 0x14 and 0x0a, giving
    // 1020 and 1030. The last has no fields, so it adds 10 again and keeps the length of 2.
    EXPECT_THAT(readAll(hex("04 0003e8 000001 08 01000000 61"
                            "44 000014 000002 08 6262"
                            "84 00000a 6363"
                            "c4 6464")),
                ElementsAre(audio(1000, "a"), audio(1020, "bb"), audio(1030, "cc"), audio(1040, "dd")));
}

TEST(Chunks, InterleavedChunkStreamsWithLongIdsStayApartAndOneCanBeAborted) {
    // The first message sets a chunk size of 2, so bodies of four bytes need two chunks. The ids
    // 00 00 and 01 00 00 both mean 64, and 01 00 01 means 320. Chunk stream 5 is aborted after
    // "xx" and then starts afresh with "c".
    const auto messages = readAll(hex("02 000000 000004 01 00000000 00000002"
                                      "0000 000001 000004 08 01000000 6161"
                                      "010001 000002 000004 08 01000000 6262"
                                      "05 000003 000004 08 01000000 7878"
                                      "c10000 6161"
                                      "02 000000 000004 02 00000000 0000 c2 0005"
                                      "05 000004 000001 08 01000000 63"
                                      "c10001 6262"));

    EXPECT_THAT(messages, ElementsAre(testing::_, audio(1, "aaaa"), testing::_, audio(4, "c"), audio(2, "bbbb")));
}

TEST(Chunks, AnExtendedTimeIsReadWhetherOrNotItIsRepeated) {
    // The length 0x81 is 129, one byte more than the first chunk holds. The rest therefore needs a
    // second chunk, which may or may not repeat the time.
    const QByteArray first = hex("04 ffffff 000081 08 01000000 01000000") + QByteArray(128, 'a');
    for (const char* rest : {"c4 01000000 61", "c4 61"})
        EXPECT_THAT(readAll(first + hex(rest)), ElementsAre(audio(0x1000000, QByteArray(129, 'a'))));
}

TEST(Chunks, WhatIsWrittenReadsBackAtEveryBoundary) {
    for (const quint32 chunkSize : {1U, 128U}) {
        // 0xFFFFFE is the last time that fits the short field. 0xFFFFFF marks an extended time, so
        // it has to be written as one itself.
        for (const quint32 time : {0U, 0xFFFFFEU, 0xFFFFFFU, 0xFFFFFFFFU}) {
            for (const int length : {0, 127, 128, 129, 256}) {
                const Message resize = controlMessage(MessageType::SetChunkSize, chunkSize);
                const Message message{MessageType::Video, 0x01020304, time, QByteArray(length, '\xFF')};
                // The new size applies only after the message that sets it, so that message is
                // still cut at the initial size.
                EXPECT_THAT(readAll(toChunks(resize, INITIAL_CHUNK_SIZE) + toChunks(message, chunkSize)),
                            ElementsAre(resize, message));
            }
        }
    }
}

TEST(Chunks, BadInputIsRefusedWithAReason) {
    // Half of a message of 0x100 bytes, so the headers appended below arrive in the middle of it.
    const QByteArray begun = hex("04 000000 000100 08 01000000") + QByteArray(128, 'a');
    const std::pair<QByteArray, const char*> cases[] = {
        {hex("c4"), "no message"},
        {hex("04 000000 ffffff 08 01000000"), "too long"},
        {begun + hex("44 000000 000001 08"), "changed"},
        {begun + hex("44 000000 000100 14"), "changed"},
        {hex("02 000000 000004 01 00000000 00000000"), "zero"},
    };
    for (const auto& [bytes, reason] : cases) {
        ChunkReader reader;
        readAll(reader, bytes);
        EXPECT_THAT(reader.error().toStdString(), HasSubstr(reason));
        // The error is final: even a well-formed message gives nothing afterwards.
        EXPECT_TRUE(readAll(reader, toChunks(audio(0, "a"), 128)).empty());
    }
}

TEST(Chunks, UnfinishedMessagesAreBoundedTogether) {
    ChunkReader reader;
    readAll(reader, hex("02 000000 000004 01 00000000 00100000"));
    // Twenty chunk streams each get 1 MiB of a 2 MiB message. None is too long by itself, so only
    // a limit on their sum can stop them.
    for (char id = 3; id < 23; ++id) {
        reader.feed(QByteArray(id + hex("000000 200000 09 01000000") + QByteArray(0x100000, 'v')));
        EXPECT_FALSE(reader.next());
    }
    EXPECT_THAT(reader.error().toStdString(), HasSubstr("unfinished"));
}

TEST(Chunks, AnAggregateIsSplitOntoItsOwnTimeLine) {
    // The fourth time byte is the highest, so the times are 0x00FFFFFF and 0x01000013. They lie 20
    // apart, and the first is moved to the aggregate's 500, which puts the second at 520.
    Message aggregate{MessageType::Aggregate, 1, 500,
                      hex("08 000001 ffffff00 000000 61 0000000c"
                          "08 000002 00001301 000000 6262 0000000d")};
    EXPECT_THAT(splitAggregate(aggregate).value(), ElementsAre(audio(500, "a"), audio(520, "bb")));

    // This removes the last four bytes and one byte of the second body. The whole aggregate is
    // refused, although its first message is intact.
    aggregate.body.chop(5);
    EXPECT_FALSE(splitAggregate(aggregate));
}

} // namespace
} // namespace parlobox::rtmp
