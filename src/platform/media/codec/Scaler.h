#pragma once

#include "platform/media/picture/RawPicture.h"

#include <QImage>
#include <QRect>

#include <vector>

struct AVBufferPool;
struct SwsContext;

namespace parlobox::media {

/// The taps of sixteen neighbouring samples of a line, as the widest vectors take them: which of the 64 samples from
/// `first` on each takes, its first two in `picks[0]` and its last two in `picks[1]`, and their weights likewise.
struct TapRound {
    int index = 0;
    int first = 0;
    int16_t picks[2][32] = {};
    int16_t weights[2][32] = {};
};

/// Scales pictures and converts their colours in one pass. Its set-up is kept while the sizes stay the same.
class Scaler {
public:
    Scaler() = default;
    Scaler(const Scaler&) = delete;
    Scaler& operator=(const Scaler&) = delete;
    ~Scaler();

    /// The part `part` of the picture (the whole of it if empty), ready to paint at `size`; null on failure.
    QImage toImage(const AVFrame& picture, QSize size, QRect part = {});
    /// As much of the middle of `picture` as has the shape of `size`, ready to encode; null on failure.
    /// `picture` is left cropped.
    RawPicture toCapture(AVFrame& picture, QSize size);
    RawPicture toCapture(const QImage& image, QSize size);

private:
    /// Where a scaler reads from: a picture, or a part or a reduction of one.
    struct Planes {
        const uint8_t* data[4] = {};
        int linesize[4] = {};
        QSize size;
        int format = -1;
    };

    static Planes planesOf(const AVFrame& picture);
    /// Narrows `planes` to `part`; false for a format that cannot be narrowed so.
    static bool cut(Planes& planes, QRect part);
    bool scale(const Planes& from, AVFrame& to);
    /// How each sample of a line of `to` weighs the samples of a line of `from`, where `to` spans the first `extent`
    /// samples of `from`: where the line shrinks or keeps its length, the mean of the samples that its area covers;
    /// where it grows, the two samples nearest its centre, in proportion to how near each lies.
    struct Taps {
        Taps() = default;
        Taps(int from, int to, double extent);

        int from = 0;
        int to = 0;
        double extent = 0;
        /// Weights, in parts of WHOLE, for each sample of `to`: `span` of them from `first` on, the last ones 0 where
        /// fewer samples are covered.
        int span = 0;
        std::vector<int> first;
        std::vector<int16_t> weights;
        /// Where `span` is 4, for each sample of `to` but the last three: the bytes that pick its samples and those of
        /// the next out of the eight from its first, and in a second half the same for the two after it.
        std::vector<uint8_t> pairShuffles;
        /// Where `span` is 4, sixteen samples of `to` at a time, the last round overlapping the one before. Empty where
        /// some round's samples do not lie within the 64 that it takes.
        std::vector<TapRound> wideRounds;
    };
    /// Small enough that a sample times its weight fits 16 bits with a sign, and twice such products 32 bits.
    static constexpr int WHOLE = 128;
    /// The samples of a row that the widest vectors take at once, which the row has beyond its end.
    static constexpr int WIDE_WINDOW = 64;

    /// Scales `from`, of colour planes of half its size, into the pixels of `to`, each pixel with a colour of its own:
    /// by halving and averaging areas where it shrinks, and by interpolating where it grows.
    void toPixels(const Planes& from, AVFrame& to);
    /// Filters one plane of `across.from` × `down.from` samples into `to`, of `across.to` × `down.to`.
    void filterPlane(const uint8_t* from, int fromLine, const Taps& across, const Taps& down, uint8_t* to, int toLine);
    /// One row of that, across, from sums weighted down.
    static void filterAcross(const int16_t* row, const Taps& across, uint8_t* out);
    /// Averages each square of four pixels of `from` into one, for as long as that still leaves twice `size`.
    Planes reduce(const Planes& from, QSize size);

    SwsContext* m_context = nullptr;
    /// The memory of toImage()'s pictures goes back here once the image is gone, since a wall would otherwise
    /// allocate and free hundreds of them a second, across threads.
    AVBufferPool* m_pool = nullptr;
    QSize m_poolSize;
    /// Two, since a picture may be halved more than once.
    std::vector<uint8_t> m_reduced[2];
    /// The planes filtered to the pixels' size, and what filtering them needs; kept between pictures.
    std::vector<uint8_t> m_filtered;
    std::vector<int16_t> m_row;
    Taps m_across[3];
    Taps m_down[3];
};

} // namespace parlobox::media
