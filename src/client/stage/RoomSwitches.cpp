#include "client/stage/RoomSwitches.h"

#include "client/stage/ControlEvents.h"
#include "client/stage/StageContext.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"

namespace parlobox {

RoomSwitches::RoomSwitches(StageContext& stage) : m_stage(stage) {
    stage.handle(ControlVideoEvent::CONTROL_VIDEO_EVENT, this, &RoomSwitches::controlVideo);
    stage.handle(BufferEvent::BUFFER_EVENT, this, &RoomSwitches::setBuffer);
    stage.handle(DibblingEvent::DIBBLING_EVENT, this, &RoomSwitches::setDibbling);
    stage.handle(CallEvent::CALL_EVENT, this, &RoomSwitches::setCallFlag);
    stage.handle(CallEvent::SEND_CALL_EVENT, this, &RoomSwitches::ring);
    stage.handle(MonitorEvent::MONITOR_EVENT, this, &RoomSwitches::monitor);
}

void RoomSwitches::controlVideo(const ControlVideoEvent& event) {
    const bool on = event.videoFlag == 1;
    if (event.controlType == "hw") {
        m_stage.room().hwVideoFlag = event.videoFlag;
        m_stage.systemLine(on ? "ControlVideoHandlerCommand_OpenHandwriteVideo"
                              : "ControlVideoHandlerCommand_CancelHandwriteVideo");
    } else {
        m_stage.room().ssVideoFlag = event.videoFlag;
        m_stage.systemLine(on ? "ControlVideoHandlerCommand_OpenShareScreenVideo"
                              : "ControlVideoHandlerCommand_CancelShareScreenVideo");
    }
    const LiveRoom& live = m_stage.live;
    if (live.currentShareScreenUser() || live.currentServerHandwrite() || live.currentMicHandwrite()) {
        m_stage.streams.localVideo.publishIfNeeded();
        m_stage.wall.replayCurrentMode();
    }
}

void RoomSwitches::setBuffer(const BufferEvent& event) {
    m_stage.room().bufferTime = event.bufferTime;
    m_stage.live.bufferTime = event.bufferTime;
    if (m_stage.room().roomMode() != ROOM_MODE_0)
        return;
    m_stage.setHostBufferTime();
    // Divided, since 3 times 0.1 would print with seventeen digits.
    m_stage.systemLine("BufferHandlerCommand_SetBufferTime", m_stage.core.getOperatorTitle(event.operatorType),
                       event.bufferTime / 10);
}

void RoomSwitches::setDibbling(const DibblingEvent& event) {
    m_stage.room().dibbling = event.dibbling;
    lineAfterTitle(event.operatorType, event.dibbling == 1 ? "DibblingHandlerCommand_OpenDibbling"
                                                           : "DibblingHandlerCommand_CloseDibbling");
}

void RoomSwitches::setCallFlag(const CallEvent& event) {
    m_stage.room().callFlag = event.callFlag;
    lineAfterTitle(event.operatorType,
                   event.callFlag == 1 ? "CallHandlerCommand_OpenCall" : "CallHandlerCommand_CloseCall");
}

void RoomSwitches::ring(const CallEvent& event) {
    if (!hasID(m_stage.live.currentShareScreenUser(), event.callID))
        return;
    m_stage.systemLine("CallHandlerCommand_Calling", event.sendName);
    emit m_stage.core.notices.loadSound(m_stage.core.model.config.callRingUrl, 1);
}

void RoomSwitches::monitor(const MonitorEvent& event) {
    m_stage.room().monitoringFlag = event.monitoringFlag;
    if (WallArea* area = m_stage.wall.currentArea(); area && !m_stage.self().isServer())
        area->monitorVideos();
    m_stage.systemLine(event.monitoringFlag == 1 ? "MonitorHandlerCommand_OpenMonitor"
                                                 : "MonitorHandlerCommand_CancelMonitor");
}

void RoomSwitches::lineAfterTitle(const Text& operatorType, const char* key) {
    Core& core = m_stage.core;
    emit core.notices.systemLine(core.getOperatorTitle(operatorType) + core.lang.getString(key));
}

} // namespace parlobox
