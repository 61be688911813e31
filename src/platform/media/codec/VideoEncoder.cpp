/*
 * Encodes raw pictures with libx264 into FLV tag bodies. The codec is opened on the first picture
 * and again when the settings differ; opening also builds the codec header from the encoder's
 * extradata. Packets then get a short prefix, and the stored header goes out ahead of key frames.
 * The codec options and the byte layout here depend on each other, so change them together.
 */
#include "platform/media/codec/VideoEncoder.h"

#include "platform/media/codec/FlvTags.h"

#include <QtEndian>

extern "C" {
#include <libavutil/opt.h>
}

namespace parlobox::media {

namespace {

// H.264 limits in blocks of 16 by 16 pixels; level 30 stands for 3.0. Rows must stay in ascending
// order, since the first that fits is taken.
struct LevelLimit {
    int level;
    int blocks;
    int blocksPerSecond;
};
constexpr LevelLimit LEVEL_LIMITS[] = {{13, 396, 11880},   {21, 792, 19800},   {22, 1620, 20250}, {30, 1620, 40500},
                                       {31, 3600, 108000}, {32, 5120, 216000}, {40, 8192, 245760}};

// Gives the lowest listed level that is no lower than the one set and holds the picture: 1920x1080
// rounds up to 120 x 68 = 8160 blocks, 244800 a second at 30 fps, hence 40. Beyond the table the
// choice is left to the encoder.
int levelFor(const VideoEncoder::Settings& settings) {
    const int blocks = ((settings.camera.size.width() + 15) / 16) * ((settings.camera.size.height() + 15) / 16);
    for (const LevelLimit& limit : LEVEL_LIMITS) {
        if (limit.level >= settings.h264.level && blocks <= limit.blocks &&
            blocks * settings.camera.fps <= limit.blocksPerSecond)
            return limit.level;
    }
    return FF_LEVEL_UNKNOWN;
}

void configureRate(AVCodecContext& context, const CameraSettings& camera) {
    const int bits = camera.bandwidth * 8;
    context.rc_max_rate = bits;
    // Half a second at the top rate.
    context.rc_buffer_size = bits / 2;
    // A lower crf means a better picture: quality 100 gives 20, quality 20 gives 40. At quality 0
    // the bandwidth sets the bit rate instead.
    if (camera.quality > 0)
        av_opt_set_double(context.priv_data, "crf", 45 - camera.quality / 4.0, 0);
    else
        context.bit_rate = bits;
}

// The frame type fills the upper four bits of the first byte, the codec the lower. The three zero
// bytes are the composition time offset: without B-frames, pictures are shown in the order they
// are decoded.
QByteArray tagPrefix(flv::FrameType type, flv::H264Part part) {
    return QByteArray(1, static_cast<char>(type << 4 | flv::H264)).append(static_cast<char>(part)).append(3, '\0');
}

/// The codec header, from the encoder's two parameter sets, each of which comes behind a four-byte length.
QByteArray makeHeader(QByteArrayView sets) {
    const auto next = [&sets] {
        const QByteArrayView set = sets.sliced(4, qFromBigEndian<quint32>(sets.data()));
        // Keeps the low two bytes of the big-endian length, as the header wants: 00 00 00 19
        // before 25 bytes becomes 00 19.
        const QByteArrayView withShortLength = sets.sliced(2, set.size() + 2);
        sets = sets.sliced(4 + set.size());
        return withShortLength.toByteArray();
    };
    const QByteArray sequence = next();
    const QByteArray picture = next();
    // Skips two length bytes and the unit's type byte.
    const QByteArray profileAndLevel = sequence.mid(3, 3);
    return tagPrefix(flv::KEY_FRAME, flv::H264_HEADER) + '\x01' + profileAndLevel + "\xFF\xE1" + sequence + '\x01' +
           picture;
}

} // namespace

QByteArrayList VideoEncoder::encode(const AVFrame& picture, Settings settings, bool forceKeyFrame) {
    // Taken from the picture itself, so that a new size counts as changed settings and reopens the
    // codec.
    settings.camera.size = sizeOf(picture);
    if (!m_context || settings != m_settings) {
        m_settings = std::move(settings);
        open();
    }
    // The picture is shared and must stay as it is; the clone has its own time stamp and type but
    // refers to the same pixels.
    const AvPtr<AVFrame> frame(av_frame_clone(&picture));
    if (!m_context || !frame)
        return {};
    frame->pts = m_frames++;
    frame->pict_type = forceKeyFrame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;

    QByteArrayList bodies;
    encodeFrame(*m_context, *frame, [&](const AVPacket& packet) {
        const bool isKey = packet.flags & AV_PKT_FLAG_KEY;
        if (isKey)
            bodies << m_header;
        bodies << tagPrefix(isKey ? flv::KEY_FRAME : flv::INTER_FRAME, flv::H264_FRAME)
                      .append(QByteArrayView(packet.data, packet.size));
    });
    return bodies;
}

void VideoEncoder::open() {
    m_context = openCodec(avcodec_find_encoder_by_name("libx264"), [this](AVCodecContext& context) {
        const CameraSettings& camera = m_settings.camera;
        context.width = camera.size.width();
        context.height = camera.size.height();
        context.pix_fmt = AV_PIX_FMT_YUV420P;
        context.framerate = av_d2q(camera.fps, 1001);
        context.time_base = av_inv_q(context.framerate);
        context.gop_size = camera.keyFrameInterval;
        context.level = levelFor(m_settings);
        // Puts the parameter sets into the extradata, where makeHeader reads them.
        context.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        configureRate(context, camera);
        av_opt_set(context.priv_data, "preset", "veryfast", 0);
        av_opt_set(context.priv_data, "tune", "zerolatency", 0);
        av_opt_set(context.priv_data, "profile", qPrintable(m_settings.h264.profile), 0);
        av_opt_set(context.priv_data, "forced-idr", "1", 0);
        // Units come behind lengths instead of start codes, as the header declares, and scene
        // changes bring no key frames of their own.
        av_opt_set(context.priv_data, "x264-params", "annexb=0:scenecut=0", 0);
    });
    if (m_context)
        m_header = makeHeader({m_context->extradata, m_context->extradata_size});
}

} // namespace parlobox::media
