#pragma once

#include <QtGlobal>

#include <array>

// The first byte of an FLV audio or video tag.

namespace parlobox::media::flv {

/// The low four bits of a video tag.
enum VideoCodec : quint8 { H263 = 2, SCREEN = 3, VP6 = 4, VP6_ALPHA = 5, SCREEN_2 = 6, H264 = 7 };
/// The high four bits of a video tag.
enum FrameType : quint8 { KEY_FRAME = 1, INTER_FRAME = 2, COMMAND_FRAME = 5 };
/// The second byte of an H.264 tag; three bytes of composition time follow.
enum H264Part : quint8 { H264_HEADER = 0, H264_FRAME = 1 };
constexpr int H264_PREFIX = 5;

/// The high four bits of an audio tag. Below them come two bits of rate, one of sample size and one for stereo.
enum SoundCodec : quint8 {
    MP3 = 2,
    NELLYMOSER_16K = 4,
    NELLYMOSER_8K = 5,
    NELLYMOSER = 6,
    PCMA = 7,
    PCMU = 8,
    AAC = 10,
    SPEEX = 11,
    MP3_8K = 14
};
constexpr std::array<int, 4> SOUND_RATES{5512, 11025, 22050, 44100};

/// The first byte of 16-bit mono sound.
constexpr char soundTag(SoundCodec codec, int rateIndex = 0) {
    return static_cast<char>(codec << 4 | rateIndex << 2 | 2);
}

} // namespace parlobox::media::flv
