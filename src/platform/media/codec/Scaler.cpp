#include "platform/media/codec/Scaler.h"

#include "platform/media/codec/Av.h"
#include "platform/media/codec/HalvedPixels.h"

extern "C" {
#include <libswscale/swscale.h>
}

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef PARLOBOX_WIDE_VECTORS
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace parlobox::media {

namespace {

void cropToShape(AVFrame& picture, QSize shape) {
    const QSize spare = sizeOf(picture) - shape.scaled(sizeOf(picture), Qt::KeepAspectRatio);
    // Even margins keep the colour planes in step with the brightness.
    picture.crop_left = picture.crop_right = spare.width() / 4 * 2;
    picture.crop_top = picture.crop_bottom = spare.height() / 4 * 2;
    av_frame_apply_cropping(&picture, AV_FRAME_CROP_UNALIGNED);
}

AvPtr<AVFrame> pooledPicture(AVBufferPool*& pool, QSize& poolSize, QSize size) {
    auto picture = describePicture(size, AV_PIX_FMT_RGB32);
    if (!picture || size.isEmpty())
        return nullptr;
    // The scaler writes whole vectors past the end of a row, for which an image's own memory leaves no room.
    const int lineSize = FFALIGN(size.width() * 4, 64);
    if (size != poolSize) {
        av_buffer_pool_uninit(&pool);
        pool = av_buffer_pool_init(lineSize * size.height() + AV_INPUT_BUFFER_PADDING_SIZE, nullptr);
        poolSize = size;
    }
    picture->buf[0] = pool ? av_buffer_pool_get(pool) : nullptr;
    if (!picture->buf[0])
        return nullptr;
    picture->data[0] = picture->buf[0]->data;
    picture->linesize[0] = lineSize;
    return picture;
}

/// The planar formats whose colour planes have half the width and height of the brightness, one byte a sample.
bool isHalfChroma(int format) {
    return format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVA420P;
}

/// The size of the colour planes of a picture of `size`, which have half its samples each way.
QSize colourSize(QSize size) {
    return {(size.width() + 1) / 2, (size.height() + 1) / 2};
}

/// The size that Scaler::reduce() halves a picture of `from` to for `size`.
QSize halvedSize(QSize from, QSize size) {
    while (from.width() >= std::max(2 * size.width(), 4) && from.height() >= std::max(2 * size.height(), 4))
        from = colourSize(from);
    return from;
}

#ifdef PARLOBOX_WIDE_VECTORS
/// The sums of 16 neighbouring pairs of samples.
__attribute__((target("avx2"))) __m256i pairSumsAvx2(const uint8_t* at) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    return _mm256_add_epi16(_mm256_and_si256(bytes, _mm256_set1_epi16(0x00FF)), _mm256_srli_epi16(bytes, 8));
}

/// halve()'s samples of one row of `to` from two of `from`, for at least 32 of them, 32 at a time; the same, bit for
/// bit.
__attribute__((target("avx2"))) void halveRowAvx2(const uint8_t* upper, const uint8_t* lower, uint8_t* out, int pairs) {
    const __m256i two = _mm256_set1_epi16(2);
    for (int x = 0;; x += 32) {
        x = std::min(x, pairs - 32);
        const __m256i first =
            _mm256_add_epi16(_mm256_add_epi16(pairSumsAvx2(upper + 2 * x), pairSumsAvx2(lower + 2 * x)), two);
        const __m256i second =
            _mm256_add_epi16(_mm256_add_epi16(pairSumsAvx2(upper + 2 * x + 32), pairSumsAvx2(lower + 2 * x + 32)), two);
        // Packing works within each half of the vectors, which leaves their quarters out of order.
        const __m256i packed = _mm256_packus_epi16(_mm256_srli_epi16(first, 2), _mm256_srli_epi16(second, 2));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute4x64_epi64(packed, 0xD8));
        if (x + 32 == pairs)
            return;
    }
}
#endif

/// Each sample of `to` is the rounded mean of a square of four of `from`, of `size`. Where `size` is odd, the last
/// column or row of `to` averages the samples that there are, so that the picture keeps its every sample, and its
/// scale.
void halve(const uint8_t* from, int fromLine, QSize size, uint8_t* to, int toLine) {
    const int pairs = size.width() / 2;
    [[maybe_unused]] const Vectors vectors = usedVectors();
    for (int y = 0; y < (size.height() + 1) / 2; ++y) {
        const uint8_t* upper = from + ptrdiff_t(2 * y) * fromLine;
        const uint8_t* lower = 2 * y + 1 < size.height() ? upper + fromLine : upper;
        uint8_t* out = to + ptrdiff_t(y) * toLine;
        int x = 0;
#ifdef PARLOBOX_WIDE_VECTORS
        if (pairs >= 32 && vectors >= Vectors::Avx2) {
            halveRowAvx2(upper, lower, out, pairs);
            x = pairs;
        }
#endif
#ifdef __SSE2__
        const __m128i low = _mm_set1_epi16(0x00FF);
        const __m128i two = _mm_set1_epi16(2);
        // Sums of neighbours along a row, for 16 samples of `to` from 32 of `row`.
        const auto sums = [&](const uint8_t* row, int offset) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * x + offset));
            return _mm_add_epi16(_mm_and_si128(bytes, low), _mm_srli_epi16(bytes, 8));
        };
        for (; vectors >= Vectors::Sse2 && x + 16 <= pairs; x += 16) {
            const __m128i first = _mm_add_epi16(_mm_add_epi16(sums(upper, 0), sums(lower, 0)), two);
            const __m128i second = _mm_add_epi16(_mm_add_epi16(sums(upper, 16), sums(lower, 16)), two);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_packus_epi16(_mm_srli_epi16(first, 2), _mm_srli_epi16(second, 2)));
        }
#endif
        for (; x < pairs; ++x)
            out[x] = uint8_t((upper[2 * x] + upper[2 * x + 1] + lower[2 * x] + lower[2 * x + 1] + 2) >> 2);
        if (size.width() % 2)
            out[pairs] = uint8_t((upper[2 * pairs] + lower[2 * pairs] + 1) >> 1);
    }
}

/// Scaler::Taps::pairShuffles for four taps a pixel, which start at `first`.
std::vector<uint8_t> pairShufflesFor(const std::vector<int>& first) {
    // Four samples a pixel cover at most three samples' width, so the next pixel starts at most three samples on, and
    // its four lie within the eight from the pixel's first.
    const int count = int(first.size());
    std::vector<uint8_t> shuffles(size_t(std::max(count - 3, 0)) * 32, 0);
    for (int index = 0; index + 3 < count; ++index) {
        for (int half = 0; half < 2; ++half) {
            const int pixel = index + 2 * half;
            const int step = first[pixel + 1] - first[pixel];
            for (int byte = 0; byte < 16; ++byte)
                shuffles[size_t(index) * 32 + 16 * half + byte] = uint8_t(byte < 8 ? byte : 2 * step + byte - 8);
        }
    }
    return shuffles;
}

/// Scaler::Taps::wideRounds for four taps a pixel, which start at `first` and weigh `weights`, where each round takes
/// `window` samples.
std::vector<TapRound> wideRoundsFor(const std::vector<int>& first, const std::vector<int16_t>& weights, int window) {
    const int count = int(first.size());
    std::vector<TapRound> rounds;
    for (int index = 0; count >= 16; index += 16) {
        index = std::min(index, count - 16);
        TapRound& round = rounds.emplace_back();
        round.index = index;
        round.first = first[index];
        for (int pixel = 0; pixel < 16; ++pixel) {
            const int offset = first[index + pixel] - round.first;
            if (offset + 3 >= window)
                return {};
            for (int sample = 0; sample < 4; ++sample) {
                round.picks[sample / 2][2 * pixel + sample % 2] = int16_t(offset + sample);
                round.weights[sample / 2][2 * pixel + sample % 2] = weights[size_t(index + pixel) * 4 + sample];
            }
        }
        if (index + 16 == count)
            break;
    }
    return rounds;
}

/// A part within a few hundredths of a halving or two of `size` is made just that, so that averaging is all the
/// scaling it needs, at a fraction of the cost. A few hundredths more or less at the edges of a picture that is cut
/// anyway are not missed.
QRect snapToHalvings(QRect part, QSize size, QSize picture) {
    const auto near = [](int length, int exact) { return length * 100 >= exact * 96 && length * 100 <= exact * 104; };
    for (int factor = 2; factor <= 8; factor *= 2) {
        const QSize exact = size * factor;
        if (!near(part.width(), exact.width()) || !near(part.height(), exact.height()) ||
            exact.width() > picture.width() || exact.height() > picture.height())
            continue;
        const QPoint corner = part.topLeft() + QPoint(part.width() - exact.width(), part.height() - exact.height()) / 2;
        return {QPoint(std::clamp(corner.x(), 0, picture.width() - exact.width()),
                       std::clamp(corner.y(), 0, picture.height() - exact.height())),
                exact};
    }
    return part;
}

} // namespace

#ifdef PARLOBOX_WIDE_VECTORS
namespace {

/// Scaler::filterAcross() for four samples a pixel, sixteen pixels a round: each round's samples, which lie within 64
/// of the row's, are picked out of two vectors by one permutation for each pair of weights, which the taps hold ready.
__attribute__((target("avx512f,avx512bw"))) void
averageFourAcrossWide(const int16_t* row, const std::vector<TapRound>& rounds, uint8_t* out, int rounding, int shift) {
    const __m512i round = _mm512_set1_epi32(rounding);
    for (const auto& each : rounds) {
        const __m512i low = _mm512_loadu_si512(row + each.first);
        const __m512i high = _mm512_loadu_si512(row + each.first + 32);
        const __m512i firstTwo =
            _mm512_madd_epi16(_mm512_permutex2var_epi16(low, _mm512_loadu_si512(each.picks[0]), high),
                              _mm512_loadu_si512(each.weights[0]));
        const __m512i lastTwo =
            _mm512_madd_epi16(_mm512_permutex2var_epi16(low, _mm512_loadu_si512(each.picks[1]), high),
                              _mm512_loadu_si512(each.weights[1]));
        const __m512i sums = _mm512_add_epi32(_mm512_add_epi32(firstTwo, lastTwo), round);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + each.index),
                         _mm512_cvtusepi32_epi8(_mm512_srai_epi32(sums, shift)));
    }
}

/// Scaler::filterPlane()'s sums down, for `count` rows of at least 32 samples, 32 samples a round.
__attribute__((target("avx512f,avx512bw"))) void sumDownWide(const uint8_t* first, int fromLine, const int16_t* weights,
                                                             int count, int width, int16_t* row) {
    for (int x = 0;; x += 32) {
        x = std::min(x, width - 32);
        __m512i sum = _mm512_setzero_si512();
        for (int k = 0; k < count; ++k) {
            const __m512i samples =
                _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + k * fromLine + x)));
            sum = _mm512_add_epi16(sum, _mm512_mullo_epi16(samples, _mm512_set1_epi16(weights[k])));
        }
        _mm512_storeu_si512(row + x, sum);
        if (x + 32 == width)
            return;
    }
}

#define AVX2 __attribute__((target("avx2")))
// Steps that pass vectors, which the compiler would otherwise call.
#define AVX2_STEP __attribute__((target("avx2"), always_inline)) inline

/// The products of pixels `index` to `index` + 3 with their weights, each pixel's sum in two halves: each half of the
/// vector shuffles the samples of two pixels out of the eight from the first one's.
AVX2_STEP __m256i fourPixelsAvx2(const int16_t* row, const int* first, const int16_t* weights, const uint8_t* shuffles,
                                 int index) {
    const auto eight = [&](int pixel) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + first[pixel])); };
    const __m256i samples =
        _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(eight(index)), eight(index + 2), 1),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shuffles + 32 * ptrdiff_t(index))));
    return _mm256_madd_epi16(samples, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 4 * index)));
}

/// The weighted sums of pixels `index` to `index` + 7, rounded and shifted: 0, 1, 4 and 5 in the first half of the
/// vector, 2, 3, 6 and 7 in the second.
AVX2_STEP __m256i eightPixelsAvx2(const int16_t* row, const int* first, const int16_t* weights, const uint8_t* shuffles,
                                  int index, __m256i round, int shift) {
    const __m256i sums = _mm256_hadd_epi32(fourPixelsAvx2(row, first, weights, shuffles, index),
                                           fourPixelsAvx2(row, first, weights, shuffles, index + 4));
    return _mm256_srai_epi32(_mm256_add_epi32(sums, round), shift);
}

/// Scaler::filterAcross() for four samples a pixel, with vectors of 256 bits, sixteen pixels a round, four a product.
AVX2 void averageFourAcrossAvx2(const int16_t* row, const int* first, const int16_t* weights, const uint8_t* shuffles,
                                int count, uint8_t* out, int rounding, int shift) {
    const __m256i round = _mm256_set1_epi32(rounding);
    for (int index = 0;; index += 16) {
        index = std::min(index, count - 16);
        // Pixels 0, 1, 4, 5, 8, 9, 12 and 13 in the first half, the others in the second.
        const __m256i words =
            _mm256_packs_epi32(eightPixelsAvx2(row, first, weights, shuffles, index, round, shift),
                               eightPixelsAvx2(row, first, weights, shuffles, index + 8, round, shift));
        const __m256i bytes = _mm256_packus_epi16(words, words);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + index),
                         _mm_unpacklo_epi16(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1)));
        if (index + 16 == count)
            return;
    }
}

/// Sixteen samples, widened.
AVX2_STEP __m256i bytesAvx2(const uint8_t* at) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

/// Scaler::filterPlane()'s sums down, for `count` rows of at least 32 samples, 32 samples a round with vectors of 256
/// bits.
AVX2 void sumDownAvx2(const uint8_t* first, int fromLine, const int16_t* weights, int count, int width, int16_t* row) {
    for (int x = 0;; x += 32) {
        x = std::min(x, width - 32);
        __m256i low = _mm256_setzero_si256();
        __m256i high = _mm256_setzero_si256();
        for (int k = 0; k < count; ++k) {
            const uint8_t* samples = first + k * fromLine + x;
            const __m256i weight = _mm256_set1_epi16(weights[k]);
            low = _mm256_add_epi16(low, _mm256_mullo_epi16(bytesAvx2(samples), weight));
            high = _mm256_add_epi16(high, _mm256_mullo_epi16(bytesAvx2(samples + 16), weight));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x + 16), high);
        if (x + 32 == width)
            return;
    }
}

#undef AVX2_STEP
#undef AVX2

} // namespace

#endif

Scaler::~Scaler() {
    sws_freeContext(m_context);
    // Pictures still out keep the pool's memory until they go.
    av_buffer_pool_uninit(&m_pool);
}

QImage Scaler::toImage(const AVFrame& picture, QSize size, QRect part) {
    Planes from = planesOf(picture);
    const QRect all(QPoint(), from.size);
    part = part.isEmpty() ? all : part & all;
    if (part.isEmpty() || size.isEmpty())
        return {};
    const auto release = [](void* frame) { AvDelete()(static_cast<AVFrame*>(frame)); };
    // Decoded video is filtered straight into the pixels, each with a colour of its own: the scaler would either
    // share each colour between two pixels or take far longer, and for an enlarged picture longer still.
    if (isHalfChroma(from.format)) {
        auto scaled = pooledPicture(m_pool, m_poolSize, size);
        if (!scaled || !cut(from, part == all ? part : snapToHalvings(part, size, from.size)))
            return {};
        toPixels(from, *scaled);
        AVFrame* pixels = scaled.release();
        return {pixels->data[0],      size.width(), size.height(), pixels->linesize[0],
                QImage::Format_RGB32, release,      pixels};
    }

    // The other formats, which cannot be cut before scaling, are scaled whole, and cut after.
    const bool cutFirst = part == all;
    const QSize whole = cutFirst ? size
                                 : QSize(qRound(double(from.size.width()) * size.width() / part.width()),
                                         qRound(double(from.size.height()) * size.height() / part.height()))
                                       .expandedTo(size);
    const QPoint corner =
        cutFirst ? QPoint() : QPoint((whole.width() - size.width()) / 2, (whole.height() - size.height()) / 2);
    // An odd width sends the scaler down a path four times as slow, so it makes one column more, which is not shown.
    const QSize made(whole.width() + whole.width() % 2, whole.height());
    auto scaled = pooledPicture(m_pool, m_poolSize, made);
    if (!scaled || !scale(from, *scaled))
        return {};
    AVFrame* pixels = scaled.release();
    uchar* first = pixels->data[0] + ptrdiff_t(corner.y()) * pixels->linesize[0] + 4 * corner.x();
    return {first, size.width(), size.height(), pixels->linesize[0], QImage::Format_RGB32, release, pixels};
}

RawPicture Scaler::toCapture(AVFrame& picture, QSize size) {
    cropToShape(picture, size);
    auto scaled = makePicture(size, AV_PIX_FMT_YUV420P);
    if (!scaled)
        return nullptr;
    return scale(planesOf(picture), *scaled) ? std::move(scaled) : nullptr;
}

RawPicture Scaler::toCapture(const QImage& image, QSize size) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return nullptr;
    const auto picture = describePicture(pixels.size(), AV_PIX_FMT_RGB32);
    picture->data[0] = const_cast<uchar*>(pixels.constBits());
    picture->linesize[0] = static_cast<int>(pixels.bytesPerLine());
    return toCapture(*picture, size);
}

Scaler::Planes Scaler::planesOf(const AVFrame& picture) {
    Planes planes;
    std::copy_n(picture.data, 4, planes.data);
    std::copy_n(picture.linesize, 4, planes.linesize);
    planes.size = sizeOf(picture);
    planes.format = picture.format;
    return planes;
}

bool Scaler::cut(Planes& planes, QRect part) {
    if (!isHalfChroma(planes.format))
        return false;
    // Even corners keep the colour planes in step with the brightness.
    const QPoint corner(part.left() & ~1, part.top() & ~1);
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        planes.data[plane] += ptrdiff_t(corner.y() >> shift) * planes.linesize[plane] + (corner.x() >> shift);
    }
    planes.size = part.size().boundedTo(planes.size - QSize(corner.x(), corner.y()));
    return true;
}

Scaler::Planes Scaler::reduce(const Planes& from, QSize size) {
    // Halving by averaging costs a fraction of what the scaler spends on the same pixels, and looks as clean.
    Planes reduced = from;
    if (!isHalfChroma(from.format))
        return reduced;
    for (int round = 0; reduced.size.width() >= std::max(2 * size.width(), 4) &&
                        reduced.size.height() >= std::max(2 * size.height(), 4);
         ++round) {
        const QSize half = colourSize(reduced.size);
        const QSize sizes[3] = {half, colourSize(half), colourSize(half)};
        const QSize fromSizes[3] = {reduced.size, colourSize(reduced.size), colourSize(reduced.size)};
        const int lines[3] = {FFALIGN(half.width(), 32), FFALIGN(sizes[1].width(), 32), FFALIGN(sizes[2].width(), 32)};
        const ptrdiff_t offsets[3] = {0, ptrdiff_t(lines[0]) * half.height(),
                                      ptrdiff_t(lines[0]) * half.height() + ptrdiff_t(lines[1]) * sizes[1].height()};
        // The scaler may read a vector past the last sample.
        std::vector<uint8_t>& memory = m_reduced[round % 2];
        memory.resize(std::max(memory.size(), size_t(offsets[2] + ptrdiff_t(lines[2]) * sizes[2].height() + 64)));
        for (int plane = 0; plane < 3; ++plane) {
            halve(reduced.data[plane], reduced.linesize[plane], fromSizes[plane], memory.data() + offsets[plane],
                  lines[plane]);
            reduced.data[plane] = memory.data() + offsets[plane];
            reduced.linesize[plane] = lines[plane];
        }
        reduced.data[3] = nullptr;
        reduced.linesize[3] = 0;
        reduced.size = half;
    }
    return reduced;
}

Scaler::Taps::Taps(int from, int to, double extent) : from(from), to(to), extent(extent) {
    const double ratio = extent / to;
    // At least four, which the vectors take at once.
    span = std::max(int(std::ceil(ratio)) + 1, 4);
    first.resize(size_t(to));
    weights.assign(size_t(to) * span, 0);
    if (ratio < 1) {
        // Averaging the areas of a growing line would repeat each sample over a block of the new ones, so each takes
        // the two samples nearest its centre instead.
        const int last = std::max(std::min(from, int(std::ceil(extent))) - 1, 0);
        for (int index = 0; index < to; ++index) {
            const double centre = std::clamp((index + 0.5) * ratio - 0.5, 0.0, double(last));
            first[index] = std::min(int(centre), std::max(last - 1, 0));
            const int next = int(std::lround((centre - first[index]) * WHOLE));
            weights[size_t(index) * span] = int16_t(WHOLE - next);
            weights[size_t(index) * span + 1] = int16_t(next);
        }
    } else {
        for (int index = 0; index < to; ++index) {
            const double start = index * ratio;
            const double end = std::min(extent, (index + 1) * ratio);
            // Rounded where the edges fall, so that the weights always add up to the whole.
            const auto at = [&](double edge) { return int(std::lround((edge - start) / ratio * WHOLE)); };
            first[index] = int(start);
            for (int sample = first[index], taken = 0; sample < end && taken < span; ++sample, ++taken)
                weights[size_t(index) * span + taken] =
                    int16_t(at(std::min(double(sample + 1), end)) - at(std::max(double(sample), start)));
        }
    }
    if (span != 4)
        return;
    pairShuffles = pairShufflesFor(first);
    wideRounds = wideRoundsFor(first, weights, WIDE_WINDOW);
}

void Scaler::toPixels(const Planes& from, AVFrame& to) {
    const QSize size(to.width, to.height);
    YuvPlanes planes;
    planes.fullRange = from.format == AV_PIX_FMT_YUVJ420P;
    const auto take = [&](const Planes& reduced) {
        std::copy_n(reduced.data, 3, planes.data);
        std::copy_n(reduced.linesize, 3, planes.linesize);
    };
    // Halvings that end at twice the size leave one more, which the conversion does on the way.
    if (halvedSize(from.size, 2 * size) == 2 * size) {
        take(reduce(from, 2 * size));
        halveToRgb32(planes, to.data[0], to.linesize[0], size.width(), size.height());
        return;
    }
    // Otherwise what is left, less than two halvings or a growth, is filtered plane by plane.
    const Planes reduced = reduce(from, 2 * size);
    take(reduced);
    const QSize fromSizes[3] = {reduced.size, colourSize(reduced.size), colourSize(reduced.size)};
    const int line = FFALIGN(size.width(), 32);
    m_filtered.resize(size_t(3) * line * size.height() + 16);
    for (int plane = 0; plane < 3; ++plane) {
        // Brightness of the pixels' size is converted as it is; filtering it would only copy it.
        if (plane == 0 && reduced.size == size)
            continue;
        uint8_t* out = m_filtered.data() + ptrdiff_t(plane) * line * size.height();
        // Where the picture is of an odd size, the last colour sample covers only half a pixel's width of it.
        const QSizeF extent = QSizeF(reduced.size) / (plane == 0 ? 1 : 2);
        if (m_across[plane].from != fromSizes[plane].width() || m_across[plane].to != size.width() ||
            m_across[plane].extent != extent.width())
            m_across[plane] = Taps(fromSizes[plane].width(), size.width(), extent.width());
        if (m_down[plane].from != fromSizes[plane].height() || m_down[plane].to != size.height() ||
            m_down[plane].extent != extent.height())
            m_down[plane] = Taps(fromSizes[plane].height(), size.height(), extent.height());
        filterPlane(planes.data[plane], planes.linesize[plane], m_across[plane], m_down[plane], out, line);
        planes.data[plane] = out;
        planes.linesize[plane] = line;
    }
    toRgb32(planes, to.data[0], to.linesize[0], size.width(), size.height());
}

void Scaler::filterPlane(const uint8_t* from, int fromLine, const Taps& across, const Taps& down, uint8_t* to,
                         int toLine) {
    // Down first, over whole rows, and then across, on as few rows as there are pixels. The row ends in zeros, so that
    // every pixel may take `span` samples, the last ones weighing nothing, and a vector's worth past them.
    const int width = across.from;
    m_row.assign(size_t(width) + size_t(across.span) + WIDE_WINDOW, 0);
    int16_t* const row = m_row.data();
    [[maybe_unused]] const Vectors vectors = usedVectors();
    for (int y = 0; y < down.to; ++y) {
        const int16_t* weights = down.weights.data() + ptrdiff_t(y) * down.span;
        const uint8_t* first = from + ptrdiff_t(down.first[y]) * fromLine;
        // Only the samples that the pixel covers.
        int count = std::min(down.span, down.from - down.first[y]);
        while (count > 1 && weights[count - 1] == 0)
            --count;
        int x = 0;
#ifdef PARLOBOX_WIDE_VECTORS
        if (width >= 32 && vectors == Vectors::Avx512) {
            sumDownWide(first, fromLine, weights, count, width, row);
            x = width;
        } else if (width >= 32 && vectors >= Vectors::Avx2) {
            sumDownAvx2(first, fromLine, weights, count, width, row);
            x = width;
        }
#endif
#ifdef __SSE2__
        // Sixteen samples at a time, each row's weight spread over a vector once.
        constexpr int MOST_ROWS = 8;
        if (count <= MOST_ROWS && vectors >= Vectors::Sse2) {
            const __m128i zero = _mm_setzero_si128();
            __m128i spread[MOST_ROWS];
            for (int k = 0; k < count; ++k)
                spread[k] = _mm_set1_epi16(weights[k]);
            // The last round overlaps the one before, rather than leaving samples to take one at a time.
            for (; width >= 16 && x < width; x += 16) {
                x = std::min(x, width - 16);
                __m128i low = zero;
                __m128i high = zero;
                for (int k = 0; k < count; ++k) {
                    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + k * fromLine + x));
                    low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(bytes, zero), spread[k]));
                    high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(bytes, zero), spread[k]));
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), low);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x + 8), high);
            }
        }
#endif
        for (; x < width; ++x) {
            int sum = 0;
            for (int k = 0; k < count; ++k)
                sum += weights[k] * first[k * fromLine + x];
            row[x] = int16_t(sum);
        }
        filterAcross(row, across, to + ptrdiff_t(y) * toLine);
    }
}

void Scaler::filterAcross(const int16_t* row, const Taps& across, uint8_t* out) {
    constexpr int ROUNDING = WHOLE * WHOLE / 2;
    constexpr int SHIFT = 14;
    static_assert(WHOLE * WHOLE == 1 << SHIFT, "the shift divides by both weights");
    // Local copies, since the stores to `out` could otherwise alias them and reload them for every pixel.
    const int count = across.to;
    const int span = across.span;
    const int* const first = across.first.data();
    const int16_t* const weights = across.weights.data();
    [[maybe_unused]] const Vectors vectors = usedVectors();
#ifdef PARLOBOX_WIDE_VECTORS
    if (!across.wideRounds.empty() && vectors == Vectors::Avx512)
        return averageFourAcrossWide(row, across.wideRounds, out, ROUNDING, SHIFT);
    if (span == 4 && count >= 16 && vectors >= Vectors::Avx2)
        return averageFourAcrossAvx2(row, first, weights, across.pairShuffles.data(), count, out, ROUNDING, SHIFT);
#endif
#ifdef __SSE2__
    // Four samples a pixel, two pixels a product; eight pixels a round. The last round overlaps the one before rather
    // than falling back to single pixels, which cost as much as all the rest.
    if (span == 4 && count >= 8 && vectors >= Vectors::Sse2) {
        const __m128i rounding = _mm_set1_epi32(ROUNDING);
        const auto samples = [&](int pixel) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + first[pixel]));
        };
        // The sums of pixels `index` to `index` + 3.
        const auto four = [&](int index) {
            const int16_t* taps = weights + ptrdiff_t(index) * 4;
            const __m128i one = _mm_madd_epi16(_mm_unpacklo_epi64(samples(index), samples(index + 1)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps)));
            const __m128i other = _mm_madd_epi16(_mm_unpacklo_epi64(samples(index + 2), samples(index + 3)),
                                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(taps + 8)));
            const __m128 a = _mm_castsi128_ps(one);
            const __m128 b = _mm_castsi128_ps(other);
            const __m128i sums = _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                                               _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
            return _mm_srai_epi32(_mm_add_epi32(sums, rounding), SHIFT);
        };
        for (int index = 0;; index += 8) {
            index = std::min(index, count - 8);
            const __m128i words = _mm_packs_epi32(four(index), four(index + 4));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + index), _mm_packus_epi16(words, words));
            if (index + 8 == count)
                return;
        }
    }
#endif
    for (int index = 0; index < count; ++index) {
        const int16_t* taps = weights + ptrdiff_t(index) * span;
        const int16_t* samples = row + first[index];
        int sum = ROUNDING;
        for (int k = 0; k < span; ++k)
            sum += taps[k] * samples[k];
        out[index] = uint8_t(std::clamp(sum >> SHIFT, 0, 255));
    }
}

bool Scaler::scale(const Planes& from, AVFrame& to) {
    // Transparency would leave holes in a tile that is painted as opaque.
    const int format = from.format == AV_PIX_FMT_YUVA420P ? AV_PIX_FMT_YUV420P : from.format;
    // Averaging areas is both quicker and cleaner than interpolating where a picture shrinks, as on a wall.
    const bool shrinks = to.width < from.size.width() && to.height < from.size.height();
    m_context = sws_getCachedContext(
        m_context, from.size.width(), from.size.height(), static_cast<AVPixelFormat>(format), to.width, to.height,
        static_cast<AVPixelFormat>(to.format), shrinks ? SWS_AREA : SWS_BILINEAR, nullptr, nullptr, nullptr);
    return m_context && sws_scale(m_context, from.data, from.linesize, 0, from.size.height(), to.data, to.linesize) > 0;
}

} // namespace parlobox::media
