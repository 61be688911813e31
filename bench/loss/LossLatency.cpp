#include "bench/loss/LossLatency.h"

#include "bench/support/Conversation.h"

#include <algorithm>
#include <map>

namespace parlobox::bench {

namespace {

constexpr double LOSS = 0.1;
/// People notice sound that comes earlier than its picture by more than this, or later by more than the other.
constexpr double MAX_SOUND_AHEAD_MS = 45;
constexpr double MAX_SOUND_BEHIND_MS = 125;

/// When the sound of each time stamp was heard, from the listener's notes: each stretch of unbroken sound is noted
/// where it begins, by the time stamp heard there and when it was heard.
class Hearing {
public:
    Hearing(StatsLog& stats, const QString& stream) {
        for (const StatsLog::Line& line : stats.lines()) {
            if (line.event == "heard" && line.values.value(0) == stream)
                m_zeros[line.values.value(1).toLongLong()] = line.values.value(2).toLongLong();
        }
    }

    /// In steady nanoseconds, or none if no sound before it was heard.
    std::optional<qint64> heardAt(qint64 timestamp) const {
        auto stretch = m_zeros.upper_bound(timestamp);
        if (stretch == m_zeros.begin())
            return std::nullopt;
        --stretch;
        return stretch->second + (timestamp - stretch->first) * 1'000'000;
    }

private:
    /// By the time stamp that a stretch begins with.
    std::map<qint64, qint64> m_zeros;
};

/// Mixer blocks of the stream, and those with a gap, at the latest note before `time`.
std::pair<qint64, qint64> soundBlocksAt(StatsLog& stats, const QString& stream, qint64 time) {
    std::pair<qint64, qint64> counts;
    for (const StatsLog::Line& line : stats.lines()) {
        if (line.time > time)
            break;
        if (line.event == "sound" && line.values.value(0) == stream)
            counts = {line.values.value(1).toLongLong(), line.values.value(2).toLongLong()};
    }
    return counts;
}

} // namespace

LossLatency measureLossLatency(Lesson& lesson, const Pace& pace) {
    QProcessEnvironment lossy;
    lossy.insert("PARLOBOX_DATAGRAM_LOSS", QString::number(LOSS));
    const Conversation talk = startConversation(lesson, lossy);
    StatsLog& stats = *talk.listener.stats;

    LossLatency result{.loss = LOSS};
    // Loss makes the tail long, so the window is longer than the others'.
    const int windowMs = pace.quick ? pace.windowMs : 2 * pace.windowMs;
    for (int run = 0; run < pace.repeats; ++run) {
        pause(Milliseconds(run == 0 ? pace.warmUpMs : 0));
        const qint64 start = steadyNow();
        pause(Milliseconds(windowMs));
        const qint64 end = steadyNow();
        // The last notes of the window may wait a tenth of a second to be written.
        pause(300ms);

        const Hearing hearing(stats, talk.stream);
        std::vector<double> delays;
        std::vector<double> behind;
        int inStep = 0;
        for (const StatsLog::Line& line : stats.lines()) {
            if (line.event != "paint" || line.time < start || line.time > end || line.values.value(0) != talk.stream)
                continue;
            const qint64 timestamp = line.values.value(1).toLongLong();
            delays.push_back(double(line.time - talk.capturedAt(timestamp)) / 1e6);
            const auto heard = hearing.heardAt(timestamp);
            if (!heard)
                continue;
            const double soundBehind = double(*heard - line.time) / 1e6;
            behind.push_back(soundBehind);
            inStep += soundBehind >= -MAX_SOUND_AHEAD_MS && soundBehind <= MAX_SOUND_BEHIND_MS ? 1 : 0;
        }
        if (delays.size() < 10)
            throw BenchError("the listener painted too few of the speaker's frames");
        const auto [blocksBefore, gapsBefore] = soundBlocksAt(stats, talk.stream, start);
        const auto [blocks, gaps] = soundBlocksAt(stats, talk.stream, end);
        if (blocks - blocksBefore < 10)
            throw BenchError("the listener played too little of the speaker's sound");

        std::ranges::sort(delays);
        std::ranges::sort(behind);
        result.frames += int(delays.size());
        result.medianMs.add(delays[delays.size() / 2]);
        result.p95Ms.add(percentile(delays, 0.95));
        result.inStep.add(double(inStep) / double(delays.size()));
        result.soundBehindMs.add(percentile(behind, 0.5));
        result.soundUnbroken.add(1 - double(gaps - gapsBefore) / double(blocks - blocksBefore));
    }
    return result;
}

} // namespace parlobox::bench
