/*
 * Checks the wire formats, the joining of split packets and the key handling on bytes made in
 * place, without a network or a clock. Valid input is mostly taken through encoder and parser and
 * compared, while bad input must yield an empty result or a reader that is no longer ok().
 */
#include "platform/rtmfp/FlowChunks.h"
#include "platform/rtmfp/KeyExchange.h"
#include "platform/rtmfp/PacketAssembler.h"
#include "tests/support/Testing.h"

#include <openssl/bn.h>

namespace parlobox::rtmfp {
namespace {

using testing::ElementsAre;
using testing::Pair;

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

TEST(RtmfpFormat, NumbersTakeSevenBitsAByteUpTo64Bits) {
    // The high bit of a byte says that another follows, so 128 is 81 00. The largest number takes
    // ten bytes, the first of which carries a single bit.
    const std::pair<quint64, const char*> cases[] = {
        {0, "00"}, {127, "7f"}, {128, "8100"}, {16384, "818000"}, {~quint64{0}, "81ffffffffffffffff7f"}};
    for (const auto& [number, bytes] : cases) {
        EXPECT_EQ(Writer().vlu(number).data(), hex(bytes));
        EXPECT_EQ(Reader(hex(bytes)).vlu(), number);
    }
    // Nothing at all, a number that breaks off, and 2 << 63, which needs a 65th bit. The failure
    // shows in ok() and not in the returned value.
    for (const char* bad : {"", "81", "82808080808080808000"}) {
        Reader in(hex(bad));
        in.vlu();
        EXPECT_FALSE(in.ok()) << bad;
    }
}

TEST(RtmfpFormat, AddressesOfBothKindsSurviveTextAndWire) {
    for (const char* text : {"192.0.2.129:50001", "[2001:db8:1::2]:50002"}) {
        const Address address = Address::fromString(text).value();
        EXPECT_EQ(Reader(Writer().address(address, Origin::Reported).data()).address().toString(), text);
    }
    for (const char* text : {"", "192.0.2.1", "example.org:1935", "192.0.2.1:70000"})
        EXPECT_FALSE(Address::fromString(text)) << text;
}

TEST(RtmfpFormat, AcknowledgementsComeAsBitmapOrRanges) {
    const auto ranges = [](ChunkType type, const char* bytes) {
        return Ack::parse({type, hex(bytes)})->received.ranges();
    };
    // After flow 5 and buffer 7f, 0x10 acknowledges everything up to 16. Number 17 is then known
    // to be missing, so the bitmap starts at 18 with the lowest bit: 0x79 gives 18 and 21 to 24,
    // 0x06 gives 27 and 28.
    EXPECT_THAT(ranges(ChunkType::BitmapAck, "057f107906"),
                ElementsAre(Pair(0, 16), Pair(18, 18), Pair(21, 24), Pair(27, 28)));
    // Pairs count missing and then received numbers, each less one: 00 00 skips 17 and takes 18,
    // 01 03 skips two and takes four.
    EXPECT_THAT(ranges(ChunkType::RangeAck, "057f1000000103"), ElementsAre(Pair(0, 16), Pair(18, 18), Pair(21, 24)));
    // A pair that breaks off, or that would run past 64 bits as in the next line, is dropped, and
    // the ranges before it still count.
    EXPECT_THAT(ranges(ChunkType::RangeAck, "057f1000000183"), ElementsAre(Pair(0, 16), Pair(18, 18)));
    EXPECT_THAT(ranges(ChunkType::RangeAck, "057f1081ffffffffffffffff7f00"), ElementsAre(Pair(0, 16)));
    EXPECT_EQ(Ack::parse({ChunkType::RangeAck, hex("057f1000000103")})->encode().payload, hex("057f1000000103"));
}

TEST(RtmfpFormat, ImpossibleFragmentsAreRefused) {
    // In order: no third number, an offset of 6 below sequence number 5, a sequence number at the
    // 64-bit limit, an option longer than the chunk, and a continuation with nothing before it.
    const Chunk cases[] = {{ChunkType::UserData, hex("000205")},
                           {ChunkType::UserData, hex("00020506")},
                           {ChunkType::UserData, hex("000281ffffffffffffffff7f01")},
                           {ChunkType::UserData, hex("800201017f00")},
                           {ChunkType::NextUserData, hex("00aa")}};
    for (const Chunk& chunk : cases)
        EXPECT_FALSE(UserData::parse(chunk, std::nullopt)) << chunk.payload.toHex().constData();
}

TEST(RtmfpFormat, SplitHandshakePacketsAreJoinedWithinBounds) {
    const Packet packet{.chunks = {{ChunkType::InitiatorKeying, QByteArray(1500, 'k')}}};
    const auto piece = [bytes = packet.encode()](quint64 id, int index) {
        return Writer().u8(index == 0 ? 0x80 : 0).vlu(id).vlu(index).bytes(bytes.mid(index * 1000, 1000)).data();
    };
    const Address ann{QHostAddress::LocalHost, 1};
    PacketAssembler assembler;
    EXPECT_FALSE(assembler.add(piece(1, 1), ann));
    // The same id from another port is another packet, so this piece must not complete Ann's.
    EXPECT_FALSE(assembler.add(piece(1, 0), {QHostAddress::LocalHost, 2}));
    EXPECT_EQ(assembler.add(piece(1, 0), ann), packet);

    for (quint64 id = 2; id < 100; ++id)
        assembler.add(piece(id, 0), ann);
    // Too many unfinished packets push out the oldest: the first piece of 2 is forgotten, that of
    // 99 is still held.
    EXPECT_FALSE(assembler.add(piece(2, 1), ann));
    EXPECT_EQ(assembler.add(piece(99, 1), ann), packet);
}

TEST(RtmfpKeys, DegeneratePublicKeysAreRefused) {
    const auto primePlus = [](int offset) {
        BIGNUM* number = BN_get_rfc2409_prime_1024(nullptr);
        // The word functions take unsigned amounts, hence the two branches. The offsets used here
        // leave the number at 128 bytes, which fills the array exactly.
        offset < 0 ? BN_sub_word(number, -offset) : BN_add_word(number, offset);
        QByteArray bytes(128, 0);
        BN_bn2bin(number, reinterpret_cast<uchar*>(bytes.data()));
        BN_free(number);
        return bytes;
    };
    const KeyPair key(2);
    for (const QByteArray& bad :
         {QByteArray(), hex("00"), hex("01"), hex("aaaaaa"), primePlus(-1), primePlus(0), primePlus(1),
          primePlus(1 - (1 << 24)), hex("01") + QByteArray(100, 0), QByteArray(100, '\xff'), QByteArray(200, 'U')})
        EXPECT_FALSE(key.sharedSecret(bad)) << bad.toHex().constData();
    // The nearest accepted key below the prime; one closer, 1 - (1 << 24), is refused above.
    EXPECT_TRUE(key.sharedSecret(primePlus(-(1 << 24))));
}

TEST(RtmfpKeys, KeysAfterTheMarkerAreNoPartOfAPeerId) {
    const Certificate ann = Identity::forPeer({2}).certificate;
    const Certificate padded = Certificate::parse(ann.bytes + '\0' + Identity::forPeer({14}).certificate.bytes).value();
    EXPECT_EQ(padded.fingerprint, ann.fingerprint);
    EXPECT_FALSE(padded.offers(14));
}

TEST(RtmfpKeys, NumberedPacketsOpenOnceInAnyOrder) {
    // Both directions share one protection, so that the cipher can open what it has sealed itself.
    const Protection protection{QByteArray(32, 'k'), QByteArray(32, 'h'), 10, true};
    PacketCipher cipher({protection, protection});
    std::vector<QByteArray> datagrams;
    datagrams.reserve(2000);
    for (int i = 0; i < 2000; ++i)
        datagrams.push_back(cipher.seal(7, {.mode = Mode::Initiator}));

    // 1960 comes 39 numbers after its turn and must still open, while a second opening of any of
    // them must fail.
    for (const int index : {5, 0, 40, 1, 1999, 1960}) {
        EXPECT_TRUE(cipher.open(datagrams[index])) << index;
        EXPECT_FALSE(cipher.open(datagrams[index])) << index;
    }
    EXPECT_FALSE(cipher.open(datagrams[40]));
}

} // namespace
} // namespace parlobox::rtmfp
