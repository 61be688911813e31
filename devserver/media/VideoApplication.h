#pragma once

#include "devserver/media/Application.h"
#include "platform/rtmp/LiveStreams.h"

namespace parlobox::devserver {

/// Relays live streams. All its instances share one set of names.
class VideoApplication : public Application {
public:
    rtmp::LiveStreams* streams() override { return &m_streams; }

private:
    rtmp::LiveStreams m_streams;
};

} // namespace parlobox::devserver
