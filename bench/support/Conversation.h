#pragma once

#include "bench/support/Lesson.h"

namespace parlobox::bench {

/// A speaker whose test camera and tone another client, the listener, shows and plays, in a room of their own.
struct Conversation {
    RunningClient speaker;
    RunningClient listener;
    /// The speaker's stream, and when its time stamp 0 was captured, in steady nanoseconds.
    QString stream;
    qint64 origin = 0;

    /// When the picture of that time stamp was captured.
    qint64 capturedAt(qint64 timestamp) const { return origin + timestamp * 1'000'000; }
};

/// The server's arguments for a lesson whose video goes peer to peer: its service listens where the client is built to
/// call it, which must be on this machine. The port may be taken by another server; the server then says why.
QStringList peerToPeerServer();

/// Returns once the listener paints the speaker's stream. `listenerEnvironment` is added to the listener's.
Conversation startConversation(Lesson& lesson, const QProcessEnvironment& listenerEnvironment = {});

/// The steady clock, in nanoseconds, as the clients note it.
qint64 steadyNow();

/// The value below which that share of the sorted values lies.
double percentile(const std::vector<double>& sorted, double share);

} // namespace parlobox::bench
