/*
 * Checks the AMF reader and writer by round trips, by exact bytes and by malformed input. Most
 * cases go in through readAmf0, where marker 11 switches to AMF3 for one value, so a single entry
 * point covers both encodings. Reader and Writer keep their reference tables from one call to the
 * next, and a Reader keeps its error too, which the tests with messages in pieces rely on. The
 * limits are tested from both sides: small inputs that would expand enormously must fail, and a
 * large plain one must pass.
 */
#include "platform/amf/Codec.h"

#include "tests/support/Testing.h"

#include <cmath>

namespace parlobox::amf {
namespace {

// fromHex skips blanks, so the spaces in the digits only set the fields apart.
QByteArray hex(const char* digits) {
    return QByteArray::fromHex(digits);
}

/// AMF0 lists, each holding `width` references to the one before, inside one outer list.
QByteArray referenceChain(quint8 length, quint8 width) {
    // The outer list is object 0 and the empty list object 1. Link 1 becomes object 2 and refers
    // to 1, link 2 becomes object 3 and refers to 2, and so on. Only the lowest byte of each count
    // and index is filled in, so the length may be 254 at most.
    QByteArray bytes = hex("0a 000000") + char(length + 1) + hex("0a 00000000");
    for (int link = 1; link <= length; ++link)
        bytes += hex("0a 000000") + char(width) + (hex("07 00") + char(link)).repeated(width);
    // Length 20 and width 10 take just 710 bytes, but written out the last link would hold 10 to
    // the power of 20 empty lists.
    return bytes;
}

TEST(AmfCodec, EveryKindOfValueSurvivesBothEncodings) {
    Object typed{{"id", 7}};
    typed.setClassName("vo.User");
    List values{Value(),
                nullptr,
                true,
                false,
                0.25,
                NaN,
                "",
                "课堂 🎓",
                QString(70'000, 'x'),
                Date{1.5e12},
                Xml{"<a/>"},
                Value(hex("00ff")),
                List(),
                Object(),
                typed,
                Object{{"", 1}, {"id", typed}}};
    // Covers both sides of each power of two, where the length or form of a number changes. AMF3
    // integers run from -268435456 to 268435455, so at 28 bits one neighbour fits and the other
    // must be written as a double.
    for (int bits = 0; bits <= 31; ++bits)
        for (const double edge : {std::ldexp(1, bits), -std::ldexp(1, bits)})
            values.insert(values.end(), {edge - 1, edge});

    for (const auto write : {&Writer::writeAmf0, &Writer::writeSwitched}) {
        Writer writer;
        (writer.*write)(values);
        (writer.*write)(-0.0);
        Reader reader(writer.bytes());
        const Value read = reader.readAmf0().value();
        EXPECT_EQ(read, Value(values));
        EXPECT_EQ(describe(read), describe(values));
        // Negative zero equals zero in a comparison, so only its sign bit shows whether it
        // survived.
        EXPECT_TRUE(std::signbit(reader.readAmf0().value().toNumber()));
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(AmfCodec, TablesLastAcrossThePiecesOfAMessage) {
    Writer writer;
    writer.writeSwitched("val");
    // Hands over the first piece and empties the buffer, but the string table stays.
    const QByteArray first = writer.takeBytes();
    writer.writeKey("b");
    writer.writeSwitched("val");
    // The key "b" is 0001 62; then 11 switches to AMF3, 06 marks a string, and 00 refers to entry
    // 0 of the table, the "val" from the first piece.
    EXPECT_EQ(writer.bytes(), hex("0001 62 11 06 00"));

    Reader reader(first);
    EXPECT_EQ(reader.readAmf0(), Value("val"));
    // Gives the reader new bytes but keeps its tables. A new reader would fail here with a bad
    // string reference.
    reader.continueWith(writer.bytes());
    EXPECT_EQ(reader.readKey(), "b");
    EXPECT_EQ(reader.readAmf0(), Value("val"));
}

TEST(AmfCodec, BadInputFailsWithAReasonAndForGood) {
    // The length 87ff7f decodes to 131071: the low bit marks a string written in place, and the
    // rest is 65,535. In the last case below, 8,190 references to it turn some 82 KB into over 500
    // million characters.
    const QByteArray longText = hex("06 87ff7f") + QByteArray(65'535, 'x');
    const std::pair<QByteArray, const char*> cases[] = {
        {hex("04"), "unknown AMF0 marker 4"},
        {hex("11 12"), "unknown AMF3 marker 18"},
        {hex("0c ffffffff 61"), "truncated"},
        {hex("0a ffffffff"), "truncated"},
        {hex("11 09 ffffffff 01"), "truncated"},
        {hex("11 0d ffffffff 00"), "truncated"},
        {hex("11 0a fffffff3 01"), "too many members"},
        {hex("03") + hex("0001 61 05").repeated(MAX_MEMBERS + 1), "too many members"},
        {hex("07 0000"), "bad object reference"},
        {hex("11 09 00"), "bad object reference"},
        {hex("11 06 00"), "bad string reference"},
        {hex("11 0a 01"), "bad trait reference"},
        {hex("11 0a 07 07 610a62"), "externalizable class a%0Ab"},
        {hex("03 0001 61 07 0000 0000 09"), "cyclic"},
        {hex("11 09 03 01 09 00"), "cyclic"},
        {hex("0a 00000001").repeated(70'000), "nested too deeply"},
        {hex("11") + hex("09 03 01").repeated(70'000), "nested too deeply"},
        {referenceChain(200, 1), "nested too deeply"},
        {referenceChain(20, 10), "expands too far"},
        {hex("11 09 ff7f 01") + longText + hex("06 00").repeated(8'190), "expands too far"},
    };
    for (const auto& [bytes, reason] : cases) {
        SCOPED_TRACE(bytes.left(16).toHex().toStdString());
        Reader reader(bytes);
        EXPECT_FALSE(reader.readAmf0().has_value());
        EXPECT_THAT(reader.error().toStdString(), testing::HasSubstr(reason));
        // 05 alone is a valid AMF0 null, so reading fails here only because the earlier error
        // still stands.
        reader.continueWith("\x05");
        EXPECT_FALSE(reader.readAmf0().has_value());
    }
}

// In an AMF0 array, the keys must be 0 to n - 1 in plain decimal, each once and in any order, to
// make a list. A gap, "01" or a repeated "0" leaves a record. The declared count decides nothing:
// the second case says 0 and gives three items. A plain object stays a record whatever its keys,
// and so does an AMF3 array that mixes named and dense items.
TEST(AmfCodec, ArraysNamedByTheirIndexesReadAsListsAndOthersAsRecords) {
    // AMF0 members are a key, "0001 30" being "0", and a marked value; 02 0001 61 is the string "a".
    const std::pair<QByteArray, Value> cases[] = {
        {hex("08 00000003 0001 30 020001 61 0001 31 020001 62 0001 32 020001 63 0000 09"), List{"a", "b", "c"}},
        {hex("08 00000000 0001 32 020001 63 0001 30 020001 61 0001 31 020001 62 0000 09"), List{"a", "b", "c"}},
        {hex("08 00000000 0000 09"), List()},
        {hex("08 00000002 0001 30 020001 61 0001 32 020001 63 0000 09"), Object{{"0", "a"}, {"2", "c"}}},
        {hex("08 00000002 0001 30 020001 61 0002 6964 020001 62 0000 09"), Object{{"0", "a"}, {"id", "b"}}},
        {hex("08 00000002 0001 30 020001 61 0002 3031 020001 62 0000 09"), Object{{"0", "a"}, {"01", "b"}}},
        {hex("08 00000002 0001 30 020001 61 0001 30 020001 61 0000 09"), Object{{"0", "a"}, {"0", "a"}}},
        {hex("03 0001 30 020001 61 0001 31 020001 62 0000 09"), Object{{"0", "a"}, {"1", "b"}}},
        {hex("0a 00000002 08 00000001 0001 30 020001 61 0000 09 07 0001"), List{List{"a"}, List{"a"}}},
        // AMF3 arrays: the count of dense items, the named members up to an empty name, then the dense items.
        {hex("11 09 01 0331 060362 0330 060361 01"), List{"a", "b"}},
        {hex("11 09 01 01"), List()},
        {hex("11 09 01 0330 060361 0332 060363 01"), Object{{"0", "a"}, {"2", "c"}}},
        {hex("11 09 01 0330 060361 0378 060362 01"), Object{{"0", "a"}, {"x", "b"}}},
        {hex("11 09 03 0331 060362 01 060361"), Object{{"1", "b"}, {"0", "a"}}},
        {hex("11 09 05 01 060361 060362"), List{"a", "b"}},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        Reader reader(bytes);
        EXPECT_EQ(reader.readAmf0(), expected) << reader.error().toStdString();
        // Shows that the end marker was consumed too, so a following value would be read from the
        // right place.
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(AmfCodec, TheLimitsLeaveRoomForTheLargestHonestMessage) {
    List users;
    for (int id = 0; id < 100'000; ++id)
        users.emplace_back(Object{{"id", id}, {"name", "user " + QString::number(id)}, {"role", 1}, {"onMic", 0}});
    Writer writer;
    writer.writeAmf3(users);
    // AMF3 can replace repeated keys by references, but the names all differ, so the message stays
    // large enough to test the limits.
    ASSERT_GT(writer.bytes().size(), 2'500'000);
    EXPECT_EQ(Reader(writer.bytes()).readAmf3().value().items().size(), users.size());
    // The links lie between the outer list and the empty one, so this chain is exactly MAX_DEPTH
    // levels deep.
    EXPECT_TRUE(Reader(referenceChain(MAX_DEPTH - 2, 1)).readAmf0().has_value());
}

} // namespace
} // namespace parlobox::amf
