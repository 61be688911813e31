#pragma once

#include "platform/system/Clock.h"
#include "platform/system/Observable.h"

namespace parlobox {

struct Core;
class Rollcall;

/// The manager's window: it starts a roll call with a countdown, stops it, and downloads the result.
class RollcallInfo : public QObject {
    Q_OBJECT

public:
    RollcallInfo(Core& core, Rollcall& rollcall);

    Observable<bool> open;
    /// What the countdown field holds.
    Observable<QString> countdownText;
    /// Seconds left of this client's roll call.
    Observable<int> signCountdown;
    /// The start and stop control.
    Observable<bool> startEnabled = true;

    bool isCountingDown() const { return m_countdown.isRunning(); }

    void show();
    void resetWin();
    void close(bool stopIfMine = true);
    /// The start and stop control.
    void toggle();
    void startRollcall();
    void stopRollcall();
    /// Asks the server for the result file.
    void createRollcall();
    /// The save control: downloads the file that the server named, if it has.
    void save();
    void downloadRollcall(const QString& fileName);

    /// The servlet's address for the result file.
    QString exportUrl(const QString& fileName) const;

signals:
    /// Each showing brings the window to the front.
    void shown();

private:
    void tick();

    Core& m_core;
    Rollcall& m_rollcall;
    Timer m_countdown;
};

} // namespace parlobox
