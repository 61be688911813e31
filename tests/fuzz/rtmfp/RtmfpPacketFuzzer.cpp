#include "platform/rtmfp/Endpoint.h"

#include <cstdlib>

// The input is a series of plain packets. Each is encrypted properly, so that it gets past the integrity check and
// reaches the chunk parsers, the handshake and the flows of an open session.

using namespace parlobox;
using namespace parlobox::rtmfp;

namespace {

/// Time passes, so that deadlines are met on the way, but no timer fires.
struct SteppedClock final : Clock {
    QDateTime now() const override { return {}; }
    Milliseconds elapsed() const override { return time; }
    void after(Milliseconds, QObject*, std::function<void()>) override {}

    Milliseconds time{0};
};

struct SilentHost final : SessionHost {
    void send(const QByteArray&, const Address&) override {}
    void answerHello(const Session&, const InitiatorHello&, const Address&) override {}
    bool receivesLiveMediaBeside(const Session&) const override { return false; }
    void sessionProven(Session&) override {}
    void sessionEnded(Session&) override {}
};

/// The handshake reads these only behind a valid cookie or tag, which no fuzzer guesses.
void parseGuardedParts(const Chunk& chunk, const Identity& identity) {
    ResponderKeying::parse(chunk.payload);
    CookieChange::parse(chunk.payload);
    const auto keying = chunk.type == ChunkType::InitiatorKeying ? InitiatorKeying::parse(chunk.payload) : std::nullopt;
    const auto certificate = keying ? Certificate::parse(keying->certificate) : std::nullopt;
    if (const auto exchange = certificate ? KeyExchange::respond(identity, keying->component) : std::nullopt)
        exchange->finish(*certificate, keying->component);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Identity identity = Identity::forPeer({2});
    // Never used: no keying gets past the cookie.
    static KeyWorker keyWorker;
    const Protection protection{QByteArray(32, 'k')};
    const Address far{QHostAddress::LocalHost, 1935};
    SteppedClock clock;
    SilentHost host;
    Endpoint endpoint(clock, identity, [](const QByteArray&, const Address&) {}, keyWorker);
    const auto session = std::make_shared<Session>(clock, host, Agreement{.keys = {protection, protection}});
    const auto echo = session->openFlow("echo");
    echo->write(QByteArray(8000, 'x'), {1s});
    echo->onReturnFlow = session->onFlow = [&](const std::shared_ptr<ReceiveFlow>& flow) {
        flow->onMessage = [&](const QByteArray& message) { echo->write(message); };
    };

    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    endpoint.receive(input, far);
    for (Reader in(input); in.remaining() > 0; clock.time += 300ms) {
        const auto packet = Packet::parse(in.counted());
        if (!packet)
            continue;
        if (Packet::parse(packet->encode()) != packet)
            std::abort();
        for (const Chunk& chunk : packet->chunks)
            parseGuardedParts(chunk, identity);
        endpoint.receive(PacketCipher::forStartup().seal(0, *packet), far);
        session->receive(PacketCipher({protection, protection}).seal(1, *packet), far);
    }
    session->abort();
    return 0;
}
