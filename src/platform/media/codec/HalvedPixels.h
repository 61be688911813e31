#pragma once

#include <cstdint>

namespace parlobox::media {

#if defined(__x86_64__) && defined(__GNUC__)
/// Vectors of 256 and 512 bits, where the processor has them, though the build assumes only 128.
#define PARLOBOX_WIDE_VECTORS 1
#endif

/// The vectors that the pixels' loops take: none, or of 128, 256 or 512 bits. All give the same pixels.
enum class Vectors { Plain, Sse2, Avx2, Avx512 };

/// The widest vectors that the pixels' loops may use; the widest that the processor has unless told otherwise.
void allowVectors(Vectors widest);
/// The vectors that they use: the widest allowed that the build or the processor has.
Vectors usedVectors();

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
