#pragma once

#include <cstdint>

namespace parlobox::media {

#if defined(__x86_64__) && defined(__GNUC__)
/// Vectors of 512 bits, where the processor has them, though the build assumes only 128.
#define PARLOBOX_WIDE_VECTORS 1
#endif

/// Whether the pixels' loops use vectors wider than the build assumes where the processor has them, as they do unless
/// told otherwise; both ways give the same pixels.
void allowWideVectors(bool allowed);
bool usesWideVectors();

/// The three planes of a picture: brightness, blue and red difference.
struct YuvPlanes {
    const uint8_t* data[3] = {};
    int linesize[3] = {};
    /// Full range (0 to 255) rather than the studio range (16 to 235) of broadcast video.
    bool fullRange = false;
};

/// Halves `from` into `width` × `height` pixels of RGB32 at `to`, in one pass: each pixel takes the mean of its square
/// of four brightness samples and the one colour sample that covers the same square. `from` holds at least twice
/// `width` × `height` brightness samples. The colours are those of BT.601, as the scaler converts them.
void halveToRgb32(const YuvPlanes& from, uint8_t* to, int toLine, int width, int height);
/// The same conversion for planes that all have `width` × `height` samples, a colour for each pixel.
void toRgb32(const YuvPlanes& from, uint8_t* to, int toLine, int width, int height);

} // namespace parlobox::media
