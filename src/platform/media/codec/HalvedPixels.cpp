#include "platform/media/codec/HalvedPixels.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef PARLOBOX_WIDE_VECTORS
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace parlobox::media {

namespace {

/// Fixed-point factors for (a × factor) >> 16, where a is a sample's distance from its zero shifted left by 5 for the
/// brightness (a sum of four) and by 7 for the colours, so that every result is in 32nds and fits 16 bits.
struct Factors {
    int16_t brightness;
    int16_t offset; // the zero of the brightness, for a sum of four samples
    int16_t redV;
    int16_t greenU;
    int16_t greenV;
    int16_t blueU; // beyond the 2 × U that is added exactly, since 2.017 × 16384 does not fit 16 bits
};

constexpr Factors STUDIO{19077, 64, 26149, 6419, 13320, 282};
constexpr Factors FULL{16384, 0, 22970, 5638, 11700, -3736};

int highHalf(int a, int factor) {
    // An arithmetic shift, as the vector's high half of a signed product.
    return (a * factor) >> 16;
}

uint8_t toByte(int value32nds) {
    return uint8_t(std::clamp((value32nds + 16) >> 5, 0, 255));
}

/// One pixel; the vectors below compute the same, bit for bit.
uint32_t pixel(const Factors& f, int sum, int u, int v) {
    const int y = highHalf((sum - f.offset) << 5, f.brightness);
    u -= 128;
    v -= 128;
    const int red = y + highHalf(v << 7, f.redV);
    const int green = y - highHalf(u << 7, f.greenU) - highHalf(v << 7, f.greenV);
    const int blue = y + (u << 6) + highHalf(u << 7, f.blueU);
    return 0xFF000000u | uint32_t(toByte(red)) << 16 | uint32_t(toByte(green)) << 8 | toByte(blue);
}

std::atomic<Vectors> vectorsAllowed = Vectors::Avx512;

#ifdef PARLOBOX_WIDE_VECTORS

// The steps of convertWide(); lambdas there would not take its target.
#define WIDE __attribute__((target("avx512f,avx512bw")))

WIDE __m512i wideBytes(const uint8_t* at) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
}

/// The sums of 32 neighbouring pairs.
WIDE __m512i widePairs(const uint8_t* at) {
    const __m512i samples = _mm512_loadu_si512(at);
    return _mm512_add_epi16(_mm512_and_si512(samples, _mm512_set1_epi16(0x00FF)), _mm512_srli_epi16(samples, 8));
}

/// From 32nds to a byte's range.
WIDE __m512i wideClamped(__m512i value) {
    const __m512i rounded = _mm512_srai_epi16(_mm512_add_epi16(value, _mm512_set1_epi16(16)), 5);
    return _mm512_min_epi16(_mm512_max_epi16(rounded, _mm512_setzero_si512()), _mm512_set1_epi16(255));
}

/// Where each word of 32 pixels comes from: in turn the blue and green of one, and its red and opaque, which follow
/// those of all 32 in the second vector.
struct Interleaving {
    alignas(64) int16_t first[32];
    alignas(64) int16_t second[32];
};
constexpr Interleaving INTERLEAVING = [] {
    Interleaving lanes{};
    for (int lane = 0; lane < 32; ++lane) {
        lanes.first[lane] = int16_t(lane / 2 + lane % 2 * 32);
        lanes.second[lane] = int16_t(16 + lane / 2 + lane % 2 * 32);
    }
    return lanes;
}();

/// convert() for one row of at least 32 pixels, 32 at a time; the same, bit for bit.
template <bool Halves>
WIDE void convertWide(const Factors& f, const uint8_t* upper, const uint8_t* lower, const uint8_t* us,
                      const uint8_t* vs, uint8_t* out, int width) {
    const __m512i centre = _mm512_set1_epi16(128);
    const __m512i offset = _mm512_set1_epi16(f.offset);
    const __m512i opaque = _mm512_set1_epi16(int16_t(0xFF00));
    const __m512i brightness = _mm512_set1_epi16(f.brightness);
    const __m512i redV = _mm512_set1_epi16(f.redV);
    const __m512i greenU = _mm512_set1_epi16(f.greenU);
    const __m512i greenV = _mm512_set1_epi16(f.greenV);
    const __m512i blueU = _mm512_set1_epi16(f.blueU);
    const __m512i firstHalf = _mm512_load_si512(INTERLEAVING.first);
    const __m512i secondHalf = _mm512_load_si512(INTERLEAVING.second);
    for (int x = 0;; x += 32) {
        x = std::min(x, width - 32);
        const __m512i sum = Halves ? _mm512_add_epi16(widePairs(upper + 2 * x), widePairs(lower + 2 * x))
                                   : _mm512_slli_epi16(wideBytes(upper + x), 2);
        const __m512i luma = _mm512_mulhi_epi16(_mm512_slli_epi16(_mm512_sub_epi16(sum, offset), 5), brightness);
        const __m512i u = _mm512_sub_epi16(wideBytes(us + x), centre);
        const __m512i v = _mm512_sub_epi16(wideBytes(vs + x), centre);
        const __m512i u7 = _mm512_slli_epi16(u, 7);
        const __m512i v7 = _mm512_slli_epi16(v, 7);
        const __m512i red = _mm512_add_epi16(luma, _mm512_mulhi_epi16(v7, redV));
        const __m512i green =
            _mm512_sub_epi16(_mm512_sub_epi16(luma, _mm512_mulhi_epi16(u7, greenU)), _mm512_mulhi_epi16(v7, greenV));
        const __m512i blue =
            _mm512_add_epi16(_mm512_add_epi16(luma, _mm512_slli_epi16(u, 6)), _mm512_mulhi_epi16(u7, blueU));
        const __m512i blueGreen = _mm512_or_si512(wideClamped(blue), _mm512_slli_epi16(wideClamped(green), 8));
        const __m512i redOpaque = _mm512_or_si512(wideClamped(red), opaque);
        _mm512_storeu_si512(out + 4 * x, _mm512_permutex2var_epi16(blueGreen, firstHalf, redOpaque));
        _mm512_storeu_si512(out + 4 * x + 64, _mm512_permutex2var_epi16(blueGreen, secondHalf, redOpaque));
        if (x + 32 == width)
            return;
    }
}
#undef WIDE

#define AVX2 __attribute__((target("avx2")))

AVX2 __m256i avx2Bytes(const uint8_t* at) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

/// The sums of 16 neighbouring pairs.
AVX2 __m256i avx2Pairs(const uint8_t* at) {
    const __m256i samples = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    return _mm256_add_epi16(_mm256_and_si256(samples, _mm256_set1_epi16(0x00FF)), _mm256_srli_epi16(samples, 8));
}

AVX2 __m256i avx2Clamped(__m256i value) {
    const __m256i rounded = _mm256_srai_epi16(_mm256_add_epi16(value, _mm256_set1_epi16(16)), 5);
    return _mm256_min_epi16(_mm256_max_epi16(rounded, _mm256_setzero_si256()), _mm256_set1_epi16(255));
}

/// convert() for one row of at least 16 pixels, 16 at a time; the same, bit for bit.
template <bool Halves>
AVX2 void convertAvx2(const Factors& f, const uint8_t* upper, const uint8_t* lower, const uint8_t* us,
                      const uint8_t* vs, uint8_t* out, int width) {
    const __m256i centre = _mm256_set1_epi16(128);
    const __m256i offset = _mm256_set1_epi16(f.offset);
    const __m256i opaque = _mm256_set1_epi16(int16_t(0xFF00));
    const __m256i brightness = _mm256_set1_epi16(f.brightness);
    const __m256i redV = _mm256_set1_epi16(f.redV);
    const __m256i greenU = _mm256_set1_epi16(f.greenU);
    const __m256i greenV = _mm256_set1_epi16(f.greenV);
    const __m256i blueU = _mm256_set1_epi16(f.blueU);
    for (int x = 0;; x += 16) {
        x = std::min(x, width - 16);
        const __m256i sum = Halves ? _mm256_add_epi16(avx2Pairs(upper + 2 * x), avx2Pairs(lower + 2 * x))
                                   : _mm256_slli_epi16(avx2Bytes(upper + x), 2);
        const __m256i luma = _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(sum, offset), 5), brightness);
        const __m256i u = _mm256_sub_epi16(avx2Bytes(us + x), centre);
        const __m256i v = _mm256_sub_epi16(avx2Bytes(vs + x), centre);
        const __m256i u7 = _mm256_slli_epi16(u, 7);
        const __m256i v7 = _mm256_slli_epi16(v, 7);
        const __m256i red = _mm256_add_epi16(luma, _mm256_mulhi_epi16(v7, redV));
        const __m256i green =
            _mm256_sub_epi16(_mm256_sub_epi16(luma, _mm256_mulhi_epi16(u7, greenU)), _mm256_mulhi_epi16(v7, greenV));
        const __m256i blue =
            _mm256_add_epi16(_mm256_add_epi16(luma, _mm256_slli_epi16(u, 6)), _mm256_mulhi_epi16(u7, blueU));
        const __m256i blueGreen = _mm256_or_si256(avx2Clamped(blue), _mm256_slli_epi16(avx2Clamped(green), 8));
        const __m256i redOpaque = _mm256_or_si256(avx2Clamped(red), opaque);
        // Interleaved within each half: pixels 0 to 3 and 8 to 11, then 4 to 7 and 12 to 15.
        const __m256i low = _mm256_unpacklo_epi16(blueGreen, redOpaque);
        const __m256i high = _mm256_unpackhi_epi16(blueGreen, redOpaque);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x), _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x + 32), _mm256_permute2x128_si256(low, high, 0x31));
        if (x + 16 == width)
            return;
    }
}
#undef AVX2
#endif

/// Each pixel has colour samples of its own. With `Halves`, its brightness is the sum of a square of four samples;
/// without, four times its one sample.
template <bool Halves>
void convert(const YuvPlanes& from, uint8_t* to, int toLine, int width, int height) {
    const Factors& f = from.fullRange ? FULL : STUDIO;
    for (int y = 0; y < height; ++y) {
        const uint8_t* upper = from.data[0] + ptrdiff_t(Halves ? 2 * y : y) * from.linesize[0];
        const uint8_t* lower = upper + from.linesize[0];
        const uint8_t* us = from.data[1] + ptrdiff_t(y) * from.linesize[1];
        const uint8_t* vs = from.data[2] + ptrdiff_t(y) * from.linesize[2];
        uint8_t* out = to + ptrdiff_t(y) * toLine;
        const Vectors vectors = usedVectors();
#ifdef PARLOBOX_WIDE_VECTORS
        if (width >= 32 && vectors == Vectors::Avx512) {
            convertWide<Halves>(f, upper, lower, us, vs, out, width);
            continue;
        }
        if (width >= 16 && vectors >= Vectors::Avx2) {
            convertAvx2<Halves>(f, upper, lower, us, vs, out, width);
            continue;
        }
#endif
        int x = 0;
#ifdef __SSE2__
        const __m128i low = _mm_set1_epi16(0x00FF);
        const __m128i zero = _mm_setzero_si128();
        const __m128i centre = _mm_set1_epi16(128);
        const __m128i offset = _mm_set1_epi16(f.offset);
        const __m128i half = _mm_set1_epi16(16);
        const __m128i opaque = _mm_set1_epi8(char(0xFF));
        const __m128i brightness = _mm_set1_epi16(f.brightness);
        const __m128i redV = _mm_set1_epi16(f.redV);
        const __m128i greenU = _mm_set1_epi16(f.greenU);
        const __m128i greenV = _mm_set1_epi16(f.greenV);
        const __m128i blueU = _mm_set1_epi16(f.blueU);
        const auto pairs = [&](const uint8_t* row) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * x));
            return _mm_add_epi16(_mm_and_si128(bytes, low), _mm_srli_epi16(bytes, 8));
        };
        const auto sums = [&] {
            if constexpr (Halves)
                return _mm_add_epi16(pairs(upper), pairs(lower));
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(upper + x));
            return _mm_slli_epi16(_mm_unpacklo_epi8(bytes, zero), 2);
        };
        const auto colour = [&](const uint8_t* row) {
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x));
            return _mm_sub_epi16(_mm_unpacklo_epi8(bytes, zero), centre);
        };
        const auto toBytes = [&](__m128i value) {
            return _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(value, half), 5), zero);
        };
        // Eight pixels at a time, from 16 brightness samples of each row and eight of each colour. The last round
        // overlaps the one before, since the few pixels left would cost about as much, one by one, as the row's
        // vectors.
        for (; width >= 8 && vectors >= Vectors::Sse2 && x < width; x += 8) {
            x = std::min(x, width - 8);
            const __m128i sum = sums();
            const __m128i luma = _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(sum, offset), 5), brightness);
            const __m128i u = colour(us);
            const __m128i v = colour(vs);
            const __m128i u7 = _mm_slli_epi16(u, 7);
            const __m128i v7 = _mm_slli_epi16(v, 7);
            const __m128i red = _mm_add_epi16(luma, _mm_mulhi_epi16(v7, redV));
            const __m128i green =
                _mm_sub_epi16(_mm_sub_epi16(luma, _mm_mulhi_epi16(u7, greenU)), _mm_mulhi_epi16(v7, greenV));
            const __m128i blue = _mm_add_epi16(_mm_add_epi16(luma, _mm_slli_epi16(u, 6)), _mm_mulhi_epi16(u7, blueU));
            // Memory order of RGB32 on this byte order: blue, green, red, opaque.
            const __m128i blueGreen = _mm_unpacklo_epi8(toBytes(blue), toBytes(green));
            const __m128i redOpaque = _mm_unpacklo_epi8(toBytes(red), opaque);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_unpacklo_epi16(blueGreen, redOpaque));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x + 16), _mm_unpackhi_epi16(blueGreen, redOpaque));
        }
#endif
        for (; x < width; ++x) {
            const int sum = Halves ? upper[2 * x] + upper[2 * x + 1] + lower[2 * x] + lower[2 * x + 1] : 4 * upper[x];
            const uint32_t value = pixel(f, sum, us[x], vs[x]);
            std::copy_n(reinterpret_cast<const uint8_t*>(&value), 4, out + 4 * x);
        }
    }
}

} // namespace

void allowVectors(Vectors widest) {
    vectorsAllowed = widest;
}

Vectors usedVectors() {
#ifdef PARLOBOX_WIDE_VECTORS
    static const Vectors has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") ? Vectors::Avx512
                               : __builtin_cpu_supports("avx2")                                        ? Vectors::Avx2
                                                                                                       : Vectors::Sse2;
#elif defined(__SSE2__)
    constexpr Vectors has = Vectors::Sse2;
#else
    constexpr Vectors has = Vectors::Plain;
#endif
    return std::min(has, vectorsAllowed.load(std::memory_order_relaxed));
}

void halveToRgb32(const YuvPlanes& from, uint8_t* to, int toLine, int width, int height) {
    convert<true>(from, to, toLine, width, height);
}

void toRgb32(const YuvPlanes& from, uint8_t* to, int toLine, int width, int height) {
    convert<false>(from, to, toLine, width, height);
}

} // namespace parlobox::media
