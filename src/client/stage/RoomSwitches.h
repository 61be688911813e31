#pragma once

#include "platform/amf/Text.h"

namespace parlobox {

struct BufferEvent;
struct CallEvent;
struct ControlVideoEvent;
struct DibblingEvent;
struct MonitorEvent;
struct StageContext;

/// Stores the host's switches in the room, applies them to the videos and reports them in the chat.
class RoomSwitches {
public:
    explicit RoomSwitches(StageContext& stage);

private:
    void controlVideo(const ControlVideoEvent& event);
    void setBuffer(const BufferEvent& event);
    void setDibbling(const DibblingEvent& event);
    void setCallFlag(const CallEvent& event);
    void ring(const CallEvent& event);
    void monitor(const MonitorEvent& event);
    void lineAfterTitle(const Text& operatorType, const char* key);

    StageContext& m_stage;
};

} // namespace parlobox
