/*
 * Turns a whole sound file in memory into samples. A file that starts with RIFF is searched for
 * its format and data chunks, and the data goes to a SoundDecoder in pieces; anything else is
 * taken for MP3, which a parser splits into frames for the decoder. Both ways stop once they have
 * enough samples, and the surplus is cut off at the end.
 */
#include "platform/media/codec/SoundFile.h"

#include "platform/media/codec/SoundDecoder.h"

#include <QtEndian>

#include <algorithm>

namespace parlobox::media {

namespace {

struct WavEncoding {
    int format;
    int bits;
    AVCodecID codec;
};
constexpr WavEncoding WAV_ENCODINGS[] = {
    {1, 8, AV_CODEC_ID_PCM_U8},     {1, 16, AV_CODEC_ID_PCM_S16LE}, {1, 24, AV_CODEC_ID_PCM_S24LE},
    {1, 32, AV_CODEC_ID_PCM_S32LE}, {3, 32, AV_CODEC_ID_PCM_F32LE}, {6, 8, AV_CODEC_ID_PCM_ALAW},
    {7, 8, AV_CODEC_ID_PCM_MULAW},
};
constexpr int WAV_EXTENSIBLE = 0xFFFE;
constexpr int MAX_CHANNELS = 8;
/// Bytes decoded at a time, for each channel: a whole number of samples of any size.
constexpr qsizetype WAV_PIECE = 12 * 1024;

/// A chunk that claims more than the file holds, as in a recording that was streamed, ends with the file.
QByteArrayView wavChunk(QByteArrayView file, QByteArrayView name) {
    // Chunks start after the 12 bytes of the file's header, each with 4 bytes of name and 4 of
    // size, and are padded to an even length: one of 5 bytes at 12 is followed by one at 26.
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const auto size = std::min<qsizetype>(qFromLittleEndian<quint32>(file.data() + at + 4), file.size() - at - 8);
        if (file.sliced(at).startsWith(name))
            return file.sliced(at + 8, size);
        at += 8 + size + size % 2;
    }
    return {};
}

SoundDecoder::Source wavSource(QByteArrayView chunk) {
    const auto word = [&](int at) {
        return at + 2 <= chunk.size() ? qFromLittleEndian<quint16>(chunk.data() + at) : 0;
    };
    const int format = word(0) == WAV_EXTENSIBLE ? word(24) : word(0);
    for (const WavEncoding& encoding : WAV_ENCODINGS) {
        // No row has 0 bits, and word() gives 0 past the end, so a match means that the chunk has
        // at least 16 bytes and the rate at 4 can be read.
        if (encoding.format == format && encoding.bits == word(14) && word(2) >= 1 && word(2) <= MAX_CHANNELS)
            return {encoding.codec, qFromLittleEndian<qint32>(chunk.data() + 4), word(2)};
    }
    // Without a codec the decoder opens nothing, and decodeWav() ends with no samples.
    return {};
}

Samples decodeWav(QByteArrayView file, size_t limit) {
    const SoundDecoder::Source source = wavSource(wavChunk(file, "fmt "));
    SoundDecoder decoder;
    Samples samples;
    for (QByteArrayView data = wavChunk(file, "data"); !data.isEmpty() && samples.size() < limit;) {
        const qsizetype piece = std::min(data.size(), WAV_PIECE * source.channels);
        decoder.decode(source, data.first(piece), samples);
        data = data.sliced(piece);
    }
    return samples;
}

/// A tag may hold a picture, in which the parser would find false frames.
QByteArrayView withoutId3Tag(QByteArrayView file) {
    if (file.size() < 10 || !file.startsWith("ID3"))
        return file;
    // Seven bits from each of four bytes, not counting the header's 10: 0, 0, 2, 1 make 2 × 128 +
    // 1 = 257, so the sound starts at 267.
    qsizetype size = 0;
    for (const char sevenBits : file.sliced(6, 4))
        size = size << 7 | (sevenBits & 0x7F);
    return file.sliced(std::min(size + 10, file.size()));
}

Samples decodeMp3(QByteArrayView file, size_t limit) {
    const AvPtr<AVCodecParserContext> parser(av_parser_init(AV_CODEC_ID_MP3));
    const auto findings = openCodec(avcodec_find_decoder(AV_CODEC_ID_MP3), [](AVCodecContext&) {});
    // The parser reads past the end of what it is given.
    const QByteArray padded = withoutId3Tag(file).toByteArray().append(AV_INPUT_BUFFER_PADDING_SIZE, '\0');
    QByteArrayView data = QByteArrayView(padded).chopped(AV_INPUT_BUFFER_PADDING_SIZE);

    // One decoder for all frames, since an MP3 frame may use bits stored in earlier ones.
    SoundDecoder decoder;
    Samples samples;
    while (parser && findings && !data.isEmpty() && samples.size() < limit) {
        uint8_t* frame = nullptr;
        int size = 0;
        const int used =
            av_parser_parse2(parser.get(), findings.get(), &frame, &size, reinterpret_cast<const uint8_t*>(data.data()),
                             static_cast<int>(data.size()), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        // No bytes taken and no frame found: going on would loop forever.
        if (used <= 0 && size == 0)
            break;
        decoder.decode({AV_CODEC_ID_MP3}, {frame, size}, samples);
        data = data.sliced(used);
    }
    return samples;
}

} // namespace

Samples decodeSoundFile(QByteArrayView file, Milliseconds limit) {
    Samples samples = (file.startsWith("RIFF") ? decodeWav : decodeMp3)(file, samplesIn(limit));
    // The last piece or frame may overshoot the limit; a shorter sound keeps its length.
    samples.resize(std::min(samples.size(), samplesIn(limit)));
    return samples;
}

} // namespace parlobox::media
