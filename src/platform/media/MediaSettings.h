#pragma once

#include "platform/system/Clock.h"

#include <QSize>
#include <QString>

namespace parlobox {

struct CameraSettings {
    QSize size{320, 240};
    double fps = 15;
    /// Frames from one key frame to the next.
    int keyFrameInterval = 30;
    /// Bytes per second; 0 is no cap.
    int bandwidth = 0;
    /// 1 to 100; 0 is whatever the bandwidth allows.
    int quality = 90;

    bool operator==(const CameraSettings&) const = default;
};

struct H264Settings {
    QString profile = "baseline";
    /// Ten times the level. A picture too large for it is marked with the level that it needs.
    int level = 22;

    bool operator==(const H264Settings&) const = default;
};

enum class SoundCodec { Nellymoser, Speex, Pcma, Pcmu };

/// How sound is encoded.
struct SoundFormat {
    SoundCodec codec = SoundCodec::Nellymoser;
    /// Nellymoser only, in kHz: the nearest of 5, 8, 11, 16, 22 and 44 is taken.
    int rate = 11;
    /// Speex only, 0 to 10.
    int encodeQuality = 6;
    /// Speex only, 1 to 8 frames of 20 ms.
    int framesPerPacket = 2;

    bool operator==(const SoundFormat&) const = default;
};

struct MicrophoneSettings {
    SoundFormat format;
    /// Speex only: the most by which noise is lowered, in (negative) dB; 0 is off.
    int noiseSuppressionLevel = 0;
    /// 0 to 100; 50 leaves the sound as it is.
    int gain = 50;
    /// Nothing is sent once the activity level has stayed below `silenceLevel` for `silenceTimeout`.
    int silenceLevel = 0;
    Milliseconds silenceTimeout{2000};
    /// The longest echo of the room that is cancelled; 0 is no echo cancelling.
    Milliseconds echoPath{0};

    bool operator==(const MicrophoneSettings&) const = default;
};

} // namespace parlobox
