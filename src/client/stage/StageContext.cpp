#include "client/stage/StageContext.h"

#include "client/streams/Streams.h"
#include "client/streams/ZoomVideo.h"
#include "client/wall/Wall.h"

namespace parlobox {

void StageContext::handle(EventType type, QmliveController::Command handler) {
    core.bus.handle(type, [this, handler = std::move(handler)](const Value& message) {
        handler(message);
        stopUnlessShown();
    });
}

void StageContext::stopUnlessShown() const {
    if (streams.checkNeedPublishMySelf())
        return;
    streams.localVideo.stopPublishStream();
    // Or a user who lost his cell to another would be offered to leave the wall instead of joining it.
    if (wall.currentArea() && self().onMic() == 2)
        markSelfOffStage();
}

void StageContext::takeOwnSeat() const {
    if (!wall.shownUser(self().id()))
        return;
    streams.localVideo.publishStream();
    self().videoFlag = 1;
    self().onMic = 2;
}

void StageContext::markSelfOffStage() const {
    self().videoFlag = 0;
    self().onMic = 0;
}

void StageContext::setOwnMicrophone(bool on) const {
    self().publishAudioFlag = on ? 0 : 1;
    streams.settings.sendPublishAudio();
}

void StageContext::closeEnlargedViewsOf(const Text& userID) const {
    if (streams.zoom().shows(userID))
        streams.zoom().closeZoomVideoView();
    if (wall.videoWin.shows(userID))
        wall.videoWin.close();
}

void StageContext::setHostBufferTime() const {
    wall.serverVideoView.minVideo.setBufferTime(live.bufferTime() / 10);
}

bool StageContext::refuseWhileRecording() const {
    if (!recordFlag || self().isServer())
        return false;
    toast("UIRoom_FullRecordedCase");
    return true;
}

} // namespace parlobox
