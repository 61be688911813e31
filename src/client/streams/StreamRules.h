#pragma once

#include "client/core/QmliveModelLocator.h"

namespace parlobox {

/// The name under which a user publishes. Shared screens and boards put a prefix before it.
inline QString streamName(const QmliveModelLocator& model, const User& user) {
    return model.config.webName + user.id().str() + '_' + user.videoID().str();
}

/// Neither banned nor switched off.
inline bool maySendVideo(const User& user) {
    return user.limitVideoFlag() == 0 && user.publishVideoFlag() == 0;
}

inline bool maySendAudio(const User& user) {
    return user.limitAudioFlag() == 0 && user.publishAudioFlag() == 0;
}

} // namespace parlobox
