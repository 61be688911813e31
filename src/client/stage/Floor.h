#pragma once

#include "client/core/User.h"
#include "client/stage/RepeatGuard.h"

namespace parlobox {

struct AutoMicEvent;
struct OnMicEvent;
struct QueueMicEvent;
struct StageContext;

/// The Train mode's one place beside the host, and the queue for it. The server decides who gets it.
class Floor {
public:
    explicit Floor(StageContext& stage);

    void queueMic();
    void onMic(const Value& user);
    /// Ends a user's turn, or takes him out of the queue.
    void downMic(const Text& userID);
    /// A manager's ways to the last two.
    void onMicHandle(const Text& userID);
    void downMicHandle(const Text& userID, bool confirm = true);
    /// Turns the room's automatic microphone on or off, here at once and through the server for everybody else.
    void setAutoMic();

    /// With the automatic microphone, asks for the floor if it is free and the own user is waiting for it.
    void goOnMic();
    /// Stops publishing, and gives the floor back if the own user has it.
    void closeLocalDevice();
    void clearSpeaker();

private:
    void onAutoMic(const AutoMicEvent& event);
    void onQueued(const QueueMicEvent& event);
    void onFloorGiven(const Value& message);
    void onFloorTaken(const OnMicEvent& event);
    void setRow(const Text& userID, double onMic, double micNO);
    void endSharingOf(const Text& userID);

    StageContext& m_stage;
    RepeatGuard m_queueMicTime;
};

} // namespace parlobox
