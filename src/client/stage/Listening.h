#pragma once

#include "platform/system/Clock.h"
#include "platform/system/Observable.h"

namespace parlobox {

struct ListenEvent;
struct StageContext;

/// The time that a visitor may stay while the room is in listen mode.
class Listening : public QObject {
    Q_OBJECT

public:
    explicit Listening(StageContext& stage);

    bool isCounting() const { return m_counting(); }
    /// Seconds left.
    int listenTime() const { return m_listenTime(); }

    /// Counts down from `seconds`, whether or not it was counting.
    void show(int seconds);
    /// Ends the count; unless `quiet`, it takes the visitor out of a room that is still in listen mode.
    void close(bool quiet = false);
    /// Does, for a visitor, what the room's `listenFlag` calls for.
    void followRoom(double seconds);

signals:
    void started();

private:
    void onListen(const ListenEvent& event);
    void tick();

    StageContext& m_stage;
    Timer m_countdown;
    Observable<bool> m_counting;
    Observable<int> m_listenTime;
};

} // namespace parlobox
