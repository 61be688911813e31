#include "client/streams/Streams.h"

#include "client/core/Core.h"
#include "client/streams/StreamRelay.h"
#include "client/streams/ZoomVideo.h"

namespace parlobox {

Streams::Streams(Core& core, MediaEngine& media)
    : core(core),
      media(media),
      devices(core, media),
      localVideo(core, media, devices),
      settings(*this),
      m_zoom(std::make_unique<ZoomVideo>(*this)),
      m_relay(std::make_unique<StreamRelay>(*this)) {}

Streams::~Streams() = default;

} // namespace parlobox
