#pragma once

#include "client/core/QmliveController.h"
#include "client/core/User.h"

namespace parlobox {

/// Tells the room that a user switched his camera or microphone on or off.
struct PublishEvent {
    static constexpr EventType PUBLISH_VIDEO_EVENT{"publishVideoEvent"};
    static constexpr EventType PUBLISH_AUDIO_EVENT{"publishAudioEvent"};

    UserPtr user;

    void fields(auto&& visit) { visit("user", user); }
};

} // namespace parlobox
