/*
 * Sets up two clients side by side in one room, puts the speaker on the wall and waits until the
 * listener paints. The stream's name and time origin then come from the speaker's notes, so that a
 * caller can turn a time stamp into a capture time and compare it with the steady clock.
 */
#include "bench/support/Conversation.h"

#include "platform/system/Stats.h"

#include <QHostAddress>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace parlobox::bench {

namespace {

/// Whether the client painted anything in the last second of its notes.
bool paintsAStream(StatsLog& stats) {
    const auto& lines = stats.lines();
    if (lines.empty())
        return false;
    // The second is counted back from the newest note, not from the present, so a client that has
    // gone quiet still passes if its last notes held a paint.
    const qint64 since = lines.back().time - 1'000'000'000;
    return std::any_of(lines.rbegin(), lines.rend(),
                       [&](const StatsLog::Line& line) { return line.time >= since && line.event == "paint"; });
}

} // namespace

QStringList peerToPeerServer() {
    const QUrl service(PARLOBOX_RTMFP_VIDEO);
    if (!QHostAddress(service.host()).isLoopback())
        throw BenchError("the client is built to call a peer-to-peer service elsewhere than on this machine");
    return {"--rtmfp-port", QString::number(service.port()), "--config", "rtmptVideoType=0"};
}

Conversation startConversation(Lesson& lesson, const QProcessEnvironment& listenerEnvironment) {
    const QPoint left(0, 0);
    const QPoint right(Lesson::WINDOW.width(), 0);
    Conversation talk{
        .speaker =
            lesson.launch("speaker", seed::LATENCY_ROOM, left, {"--camera", "pattern:speaker", "--microphone", "tone"}),
        .listener = lesson.launch("listener", seed::LATENCY_ROOM, right, {}, listenerEnvironment),
    };
    lesson.logIn(talk.speaker, left);
    lesson.logIn(talk.listener, right);
    // Both must be in the room before the speaker is put on the wall.
    pause(3s);
    lesson.inject(seed::LATENCY_ROOM,
                  {{"red5Type", "hugUpVideoEvent"}, {"operatorType", "isServer"}, {"user", Object{{"id", "2"}}}});

    // Peer to peer, the stream starts again, with new time stamps, for the peer that plays it.
    const auto published = [&]() -> const StatsLog::Line* { return talk.speaker.stats->last("publish"); };
    if (!waitFor([&] { return published() && paintsAStream(*talk.listener.stats); }, 60s))
        throw BenchError("the listener did not paint the speaker's stream");
    // Read after the wait, so that name and origin belong to the newest publish note.
    talk.stream = published()->values.value(0);
    talk.origin = published()->values.value(1).toLongLong();
    return talk;
}

qint64 steadyNow() {
    return stats::nanoseconds(std::chrono::steady_clock::now());
}

double percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty())
        return NAN;
    // Nearest rank: of 10 values, a share of 0.95 gives ceil(9.5) = 10, the last one. A share of 0
    // gives rank 0, which the clamp lifts to 1.
    const auto rank = size_t(std::ceil(share * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace parlobox::bench
