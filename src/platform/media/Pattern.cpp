/*
 * Paints a picture whose ring of lights carries the frame number, and reads that number back from
 * the lights. frameNumberAt() turns a clock time into a number, lightsOf() turns that into 24 bits
 * and paint() draws them around a portrait; frameNumberOf() undoes lightsOf(). Drawing is done in
 * picture heights with the origin in the middle, so lightPosition() holds for pictures of any
 * size. Nothing is kept between calls: size, label and number determine the picture.
 */
#include "platform/media/Pattern.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace parlobox::pattern {

namespace {

constexpr double TURN = 2 * std::numbers::pi;
// Has to agree with FRAME_NUMBERS, which is 1 << 20; the 4 check bits above these fill up the 24
// LIGHTS.
constexpr int NUMBER_BITS = 20;
/// Above the middle, clear of a tile's name plate.
constexpr QPointF CENTRE{0, -0.055};
constexpr double RING_RADIUS = 0.295;
constexpr double LIGHT_RADIUS = 0.024;
constexpr double PORTRAIT_RADIUS = 0.24;

/// What differs from one participant to the next.
struct Look {
    Look(const QString& label, int frameNumber) {
        const QByteArray hash = QCryptographicHash::hash(label.toUtf8(), QCryptographicHash::Sha256);
        // Scales a byte to degrees: 128 gives 180, and 255 gives 358.
        hue = static_cast<quint8>(hash[0]) * 360 / 256;
        // In seconds, at 15 frames a second; the second byte shifts the start by up to 255 s, so
        // two labels need not move in step.
        time = frameNumber / 15.0 + static_cast<quint8>(hash[1]);
    }

    QColor colour(int hueShift, int saturation, int lightness, int alpha = 255) const {
        return QColor::fromHsl((hue + hueShift) % 360, saturation, lightness, alpha);
    }
    double wave(double seconds, double phase = 0) const { return std::sin(TURN * time / seconds + phase); }

    int hue;
    double time;
};

void paintBackdrop(QPainter& painter, const Look& look, const QRectF& area) {
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, look.colour(0, 105, 104));
    gradient.setColorAt(1, look.colour(35, 115, 58));
    painter.fillRect(area, gradient);

    painter.setBrush(QColor(255, 255, 255, 14));
    for (int i = 0; i < 4; ++i) {
        const QPointF centre(area.right() * look.wave(23 + 4 * i, 1.7 * i), area.bottom() * look.wave(17 + 3 * i, i));
        painter.drawEllipse(centre, 0.2 + 0.05 * i, 0.2 + 0.05 * i);
    }
}

void paintPortrait(QPainter& painter, const Look& look) {
    QPainterPath disc;
    disc.addEllipse(CENTRE, PORTRAIT_RADIUS, PORTRAIT_RADIUS);
    painter.fillPath(disc, look.colour(15, 110, 138));

    const double sway = 0.02 * look.wave(4.3);
    const double nod = 0.008 * look.wave(2.9);
    painter.setBrush(look.colour(15, 150, 232));
    painter.drawEllipse(CENTRE + QPointF(sway, nod - 0.058), 0.082, 0.09);

    // The shoulders are the disc itself, filled only where they overlap it; a clip would leave a jagged edge.
    QRadialGradient shoulders(CENTRE + QPointF(sway / 2, 0.24), 0.185);
    shoulders.setColorAt(0.97, look.colour(15, 150, 232));
    shoulders.setColorAt(1, look.colour(15, 150, 232, 0));
    painter.fillPath(disc, shoulders);
}

void paintLights(QPainter& painter, const Look& look, quint32 lights) {
    for (int light = 0; light < LIGHTS; ++light) {
        painter.setBrush(lights >> light & 1 ? look.colour(15, 150, 225) : look.colour(25, 110, 48));
        painter.drawEllipse(lightPosition(light), LIGHT_RADIUS, LIGHT_RADIUS);
    }
}

/// Differs from the bits themselves when all lights are on or all are off, so a plain picture spells no number.
quint32 checkOf(quint32 bits) {
    quint32 check = 0b0101;
    // With all 20 bits on, five groups of 0xF leave 0xF, which turns 0101 into 1010; with none on,
    // 0101 remains.
    for (; bits != 0; bits >>= 4)
        check ^= bits & 0xF;
    return check;
}

} // namespace

int frameNumberAt(std::chrono::steady_clock::time_point time, double fps) {
    const double frames = std::chrono::duration<double>(time.time_since_epoch()).count() * fps;
    // Reduced as 64 bits, since the count may exceed an int; at 15 fps the numbers wrap after
    // about 19.4 hours.
    return static_cast<int>(static_cast<qint64>(frames) % FRAME_NUMBERS);
}

QImage paint(QSize size, const QString& label, int frameNumber) {
    QImage image(size, QImage::Format_RGB32);
    const Look look(label, frameNumber);
    const double width = static_cast<double>(size.width()) / size.height();

    QPainter painter(&image);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.scale(size.height(), size.height());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A little larger than the picture, so that antialiasing leaves no blended border.
    paintBackdrop(painter, look, QRectF(-width / 2, -0.5, width, 1).adjusted(-0.01, -0.01, 0.01, 0.01));
    paintPortrait(painter, look);
    paintLights(painter, look, lightsOf(frameNumber));
    return image;
}

QPointF lightPosition(int light) {
    // Light 0 is at the top and the rest follow clockwise, as y grows downwards: light 6 is at the
    // right.
    const double angle = TURN * light / LIGHTS;
    return CENTRE + RING_RADIUS * QPointF(std::sin(angle), -std::cos(angle));
}

quint32 lightsOf(int frameNumber) {
    // In Gray code only one light of the number changes with each frame, which keeps the picture calm.
    const auto gray = static_cast<quint32>(frameNumber ^ frameNumber >> 1);
    // Frame 5 has Gray code 7 and check 5 ^ 7 = 2, which gives 0x200007.
    return gray | checkOf(gray) << NUMBER_BITS;
}

std::optional<int> frameNumberOf(quint32 lights) {
    int number = 0;
    // Drops the check bits, then undoes the Gray code by combining all its right shifts: 7 ^ 3 ^ 1
    // = 5.
    for (quint32 gray = lights % FRAME_NUMBERS; gray != 0; gray >>= 1)
        number ^= static_cast<int>(gray);
    // Encoding again tests the whole: a wrong check, or a bit above the 24 lights, fails the
    // comparison.
    return lightsOf(number) == lights ? std::optional(number) : std::nullopt;
}

} // namespace parlobox::pattern
