#pragma once

#include "platform/media/MediaSettings.h"
#include "platform/media/codec/Av.h"

#include <QByteArrayList>

namespace parlobox::media {

/// Turns captured pictures into the bodies of H.264 video tags, without holding any back.
class VideoEncoder {
public:
    struct Settings {
        CameraSettings camera;
        H264Settings h264;

        bool operator==(const Settings&) const = default;
    };

    /// A change of the settings or of the picture's size starts afresh with a key frame. Each key frame comes behind
    /// the codec header, for the viewers who join late.
    QByteArrayList encode(const AVFrame& picture, Settings settings, bool forceKeyFrame = false);

private:
    void open();

    Settings m_settings;
    AvPtr<AVCodecContext> m_context;
    QByteArray m_header;
    qint64 m_frames = 0;
};

} // namespace parlobox::media
