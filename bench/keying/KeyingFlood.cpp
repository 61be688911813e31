#include "bench/keying/KeyingFlood.h"

#include "bench/support/Conversation.h"
#include "bench/support/Lesson.h"
#include "bench/support/RoomMember.h"
#include "platform/rtmfp/UdpEndpoint.h"
#include "platform/system/Stats.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace parlobox::bench {

using namespace rtmfp;

namespace {

constexpr int KEYINGS_PER_SECOND = 2000;
constexpr Milliseconds HTTP_INTERVAL = 50ms;

/// Sends from a thread of its own, so that its pace owes nothing to the event loop that times the answers.
class Flooder {
public:
    /// `wanted` is the discriminator of the hello, which says whom it is for.
    Flooder(const Address& target, const QByteArray& wanted) : m_socket(socket(AF_INET, SOCK_DGRAM, 0)) {
        m_to.sin_family = AF_INET;
        m_to.sin_port = htons(target.port);
        m_to.sin_addr.s_addr = htonl(target.host.toIPv4Address());
        const timeval patience{.tv_sec = 5, .tv_usec = 0};
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        m_keying = firstKeying(wanted);
    }
    ~Flooder() {
        stop();
        close(m_socket);
    }
    Q_DISABLE_COPY_MOVE(Flooder)

    void start() {
        m_thread = std::thread([this] { flood(); });
    }
    /// The keyings sent so far.
    int stop() {
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_sent;
    }

private:
    /// Says hello as a client would, and keys with the cookie of the answer.
    InitiatorKeying firstKeying(const QByteArray& wanted) {
        const InitiatorHello hello{wanted, secureRandom(16)};
        send(hello.encode(), 0);
        QByteArray datagram(2048, 0);
        const ssize_t size = recv(m_socket, datagram.data(), datagram.size(), 0);
        const auto packet = PacketCipher::forStartup().open(datagram.left(std::max<ssize_t>(size, 0)));
        const auto answer =
            packet && !packet->chunks.empty() ? ResponderHello::parse(packet->chunks[0].payload) : std::nullopt;
        const auto service = answer ? Certificate::parse(answer->certificate) : std::nullopt;
        const auto exchange = service ? KeyExchange::initiate(m_self, *service) : std::nullopt;
        if (!exchange)
            throw BenchError("the flood's target did not answer a hello");
        return {1, answer->cookie, m_self.certificate.bytes, exchange->component()};
    }

    /// Each keying names a session of its own, so that each would cost a key agreement if the cookie did not stop it.
    void flood() {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!m_stopping) {
            while (m_sent < elapsed.elapsed() * KEYINGS_PER_SECOND / 1000) {
                m_keying.sessionId = quint32(++m_sent);
                send(m_keying.encode(), 0);
            }
            std::this_thread::sleep_for(1ms);
        }
    }

    void send(const Chunk& chunk, quint32 sessionId) {
        const QByteArray datagram = PacketCipher::forStartup().seal(sessionId, {.chunks = {chunk}});
        sendto(m_socket, datagram.constData(), std::size_t(datagram.size()), 0, reinterpret_cast<sockaddr*>(&m_to),
               sizeof m_to);
    }

    const Identity m_self = Identity::forPeer({14});
    int m_socket;
    sockaddr_in m_to{};
    InitiatorKeying m_keying;
    std::atomic<bool> m_stopping = false;
    std::atomic<int> m_sent = 0;
    std::thread m_thread;
};

/// The slowest twentieth of the answers to a small request, one every HTTP_INTERVAL over the window, in ms.
double httpAnswerMs(const Lesson& lesson, Milliseconds window) {
    QNetworkAccessManager network;
    std::vector<double> times;
    QElapsedTimer span;
    span.start();
    while (span.elapsed() < window.count()) {
        QElapsedTimer timer;
        timer.start();
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(lesson.httpUrl() + "/rooms.json")));
        if (!waitFor([&] { return reply->isFinished(); }, 10s) || reply->error() != QNetworkReply::NoError)
            throw BenchError("the server did not answer over HTTP");
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        delete reply;
        pause(HTTP_INTERVAL);
    }
    std::ranges::sort(times);
    return times[std::min(times.size() - 1, std::size_t(std::ceil(0.95 * double(times.size()))) - 1)];
}

/// A client that connects to the rendezvous as the client does when it enters a room, in seconds.
double connectSeconds(Lesson& lesson, const Address& rendezvous) {
    UdpEndpoint client(lesson.clock(), Identity::forPeer());
    client.bind(QHostAddress::LocalHost);
    QElapsedTimer timer;
    timer.start();
    std::optional<bool> connected;
    client.endpoint().connect(serviceDiscriminator(lesson.rtmfpUrl().toUtf8()), {rendezvous}, 30s,
                              [&](const SessionPtr& session) { connected = session != nullptr; });
    if (!waitFor([&] { return connected.has_value(); }, 40s) || !*connected)
        throw BenchError("a client could not connect to the rendezvous");
    return double(timer.elapsed()) / 1000;
}

/// The process's UDP port on the loopback address, from /proc: a client's RTMFP endpoint, when the service is there
/// too.
quint16 loopbackUdpPort(qint64 pid) {
    QSet<QByteArray> sockets;
    const QString folder = QString("/proc/%1/fd").arg(pid);
    for (const QString& name : QDir(folder).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        if (readlink(qPrintable(folder + '/' + name), target, sizeof target - 1) > 0)
            sockets.insert(QByteArray(target));
    }
    QFile table("/proc/net/udp");
    if (!table.open(QIODevice::ReadOnly))
        throw BenchError("no /proc/net/udp");
    table.readLine();
    while (!table.atEnd()) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        if (fields.size() > 9 && fields[1].startsWith("0100007F:") && sockets.contains("socket:[" + fields[9] + "]"))
            return quint16(fields[1].mid(9).toUInt(nullptr, 16));
    }
    throw BenchError("the client has no UDP port on the loopback address");
}

/// Frames a second of the stream that the client painted over that window.
double paintedPerSecond(RunningClient& client, const QString& name, Milliseconds window) {
    const qint64 start = stats::nanoseconds(std::chrono::steady_clock::now());
    pause(window);
    const qint64 end = stats::nanoseconds(std::chrono::steady_clock::now());
    // The client writes what it notes a tenth of a second late at most.
    pause(300ms);
    const auto painted = std::ranges::count_if(client.stats->lines(), [&](const StatsLog::Line& line) {
        return line.event == "paint" && line.time >= start && line.time < end && line.values.value(0) == name;
    });
    return double(painted) * 1000 / double(window.count());
}

/// A flood lasts this long, with the window of measuring at its end.
Milliseconds leadIn(const Pace& pace) {
    return std::max(0ms, Milliseconds(pace.quick ? 0 : 15'000) - Milliseconds(pace.windowMs));
}

} // namespace

KeyingFlood measureKeyingFlood(Lesson& lesson, const Pace& pace) {
    const QUrl url(lesson.rtmfpUrl());
    const Address rendezvous{QHostAddress(url.host()), quint16(url.port())};
    const Milliseconds window(pace.windowMs);
    KeyingFlood figures;
    for (int run = 0; run < pace.repeats; ++run) {
        const double calm = httpAnswerMs(lesson, window);
        Flooder flooder(rendezvous, serviceDiscriminator("rtmfp://flood/"));
        flooder.start();
        pause(leadIn(pace));
        figures.connectSeconds.add(connectSeconds(lesson, rendezvous));
        const double flooded = httpAnswerMs(lesson, window);
        figures.keyings += flooder.stop();
        figures.calmMs.add(calm);
        figures.floodedMs.add(flooded);
        figures.httpRatio.add(flooded / calm);
    }
    return figures;
}

} // namespace parlobox::bench

namespace parlobox::bench {

KeyingFrames measureKeyingFrames(Lesson& lesson, const Pace& pace) {
    Conversation pair = startConversation(lesson);
    const RoomMember pupil(lesson, "pupil", seed::LATENCY_ROOM);
    if (!waitFor([&] { return !pupil.peerIDOf("speaker").isEmpty(); }, 60s))
        throw BenchError("the room named no peer id for the speaker");
    const Address target{QHostAddress::LocalHost, loopbackUdpPort(pair.speaker.program->pid())};
    const QByteArray wanted = peerDiscriminator(QByteArray::fromHex(pupil.peerIDOf("speaker").toLatin1()));
    pause(Milliseconds(pace.warmUpMs));

    const Milliseconds window(pace.windowMs);
    KeyingFrames figures;
    for (int run = 0; run < pace.repeats; ++run) {
        const double calm = paintedPerSecond(pair.listener, pair.stream, window);
        Flooder flooder(target, wanted);
        flooder.start();
        pause(leadIn(pace));
        const double flooded = paintedPerSecond(pair.listener, pair.stream, window);
        figures.keyings += flooder.stop();
        if (calm <= 0)
            throw BenchError("the listener painted none of the speaker's frames");
        figures.calmFps.add(calm);
        figures.floodedFps.add(flooded);
        figures.ratio.add(flooded / calm);
    }
    return figures;
}

} // namespace parlobox::bench
