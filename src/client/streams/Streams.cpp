/*
 * Builds what the stream views share and ties notice sounds to the sound player. The order of the
 * members matters: localVideo takes the devices, and the relay reads core from this object while
 * it is being constructed.
 */
#include "client/streams/Streams.h"

#include "client/core/Core.h"
#include "client/streams/StreamRelay.h"
#include "client/streams/ZoomVideo.h"
#include "platform/media/SoundPlayer.h"

namespace parlobox {

Streams::Streams(Core& core, MediaEngine& media)
    : core(core),
      media(media),
      devices(core, media),
      localVideo(core, media, devices),
      settings(*this),
      m_zoom(std::make_unique<ZoomVideo>(*this)),
      m_relay(std::make_unique<StreamRelay>(*this)),
      m_sounds(std::make_unique<SoundPlayer>(media, core.http)) {
    connect(&core.notices, &Notices::loadSound, m_sounds.get(), &SoundPlayer::playUrl);
}

Streams::~Streams() = default;

} // namespace parlobox
