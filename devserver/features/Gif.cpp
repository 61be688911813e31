#include "devserver/features/Gif.h"

namespace parlobox::devserver {

namespace {

// The palette is a cube of five steps per channel, and index 0 is transparent.
constexpr int STEPS = 5;
constexpr int LZW_MIN_CODE_SIZE = 7;
constexpr int CLEAR_CODE = 1 << LZW_MIN_CODE_SIZE;
constexpr int END_CODE = CLEAR_CODE + 1;
/// Codes stay 8 bits wide while the decoder's table has room; a clear code before it fills keeps them so.
constexpr int LITERALS_PER_CLEAR = CLEAR_CODE - 8;

int step(int channel) {
    return (channel * (STEPS - 1) + 127) / 255;
}

int paletteIndex(QRgb pixel) {
    if (qAlpha(pixel) < 128)
        return 0;
    return 1 + step(qRed(pixel)) * STEPS * STEPS + step(qGreen(pixel)) * STEPS + step(qBlue(pixel));
}

void put16(QByteArray& out, int value) {
    out.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
}

/// Only literal codes, so that it needs no dictionary; the pictures are small.
QByteArray lzwData(const QImage& frame) {
    QByteArray packed;
    quint32 bits = 0;
    int bitCount = 0;
    const auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        for (bitCount += 8; bitCount >= 8; bitCount -= 8, bits >>= 8)
            packed.append(char(bits & 0xff));
    };
    int sinceClear = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (sinceClear++ % LITERALS_PER_CLEAR == 0)
                put(CLEAR_CODE);
            put(paletteIndex(frame.pixel(x, y)));
        }
    }
    put(END_CODE);

    QByteArray blocks;
    blocks.append(char(LZW_MIN_CODE_SIZE));
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        blocks.append(char(block.size())).append(block);
    }
    return blocks.append(char(0));
}

} // namespace

QByteArray animatedGif(const std::vector<QImage>& frames, int frameDelay) {
    const QSize size = frames.front().size();
    QByteArray out("GIF89a");
    put16(out, size.width());
    put16(out, size.height());
    out.append(char(0xF6)).append(char(0)).append(char(0)); // a global table of 128 colours
    for (int index = 0; index < CLEAR_CODE; ++index) {
        const int cube = index - 1;
        const bool inCube = cube >= 0 && cube < STEPS * STEPS * STEPS;
        for (const int channel : {cube / (STEPS * STEPS), cube / STEPS % STEPS, cube % STEPS})
            out.append(char(inCube ? channel * 255 / (STEPS - 1) : 0));
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16).append(char(0)).append(char(0)).append(char(0));
    for (const QImage& frame : frames) {
        // Each frame replaces the last one, transparent pixels included.
        out.append("\x21\xF9\x04\x09", 4);
        put16(out, frameDelay);
        out.append(char(0)).append(char(0));
        out.append(char(0x2C));
        put16(out, 0);
        put16(out, 0);
        put16(out, size.width());
        put16(out, size.height());
        out.append(char(0));
        out.append(lzwData(frame));
    }
    return out.append(char(0x3B));
}

} // namespace parlobox::devserver
