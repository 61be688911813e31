// The chat's pictures are drawn here, so that the project holds no artwork of anybody else.

#include "devserver/features/ChatPictures.h"

#include "devserver/features/Gif.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace parlobox::devserver {

namespace {

// The faces are drawn with literal coordinates on a 32 by 32 grid, so a different size here would
// crop or pad them, not scale them.
constexpr int FACE_SIZE = 32;
// At 9 hundredths of a second each, 12 frames make a loop of 1.08 seconds. The frame numbers in
// smile, wink and thinking are chosen for 12 and must change with it.
constexpr int FACE_FRAMES = 12;
constexpr int FRAME_DELAY = 9; // hundredths of a second
constexpr int HEAD_SIZE = 96;

/// From 0 to 1 and back, once a loop.
double pulse(int frame) {
    // Frame 0 gives 0, frame 3 gives 0.5 and frame 6 gives 1. Frame 12 would equal frame 0, so the
    // loop closes without a jump.
    return 0.5 - 0.5 * std::cos(2 * std::numbers::pi * frame / FACE_FRAMES);
}

const QColor INK{0x3a, 0x2a, 0x10};
const QColor FACE_FILL{0xff, 0xd0, 0x40};

void drawHead(QPainter& painter) {
    painter.setPen(QPen(INK, 1.6));
    painter.setBrush(FACE_FILL);
    painter.drawEllipse(QRectF(2, 2, 28, 28));
}

void drawEyes(QPainter& painter, double openness, bool winkLeft = false) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(INK);
    // The floor keeps a closed eye visible as a thin line: openness 0.15 gives 0.75, which is
    // raised to 0.8.
    const double height = std::max(0.8, 5 * openness);
    painter.drawEllipse(QRectF(11 - 1.8, 13 - height / 2, 3.6, height));
    if (winkLeft) {
        painter.setPen(QPen(INK, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(18.5, 13), QPointF(23, 13));
    } else {
        painter.drawEllipse(QRectF(21 - 1.8, 13 - height / 2, 3.6, height));
    }
}

void drawSmile(QPainter& painter, double width, double depth) {
    QPainterPath mouth;
    mouth.moveTo(16 - width / 2, 19);
    // A quadratic curve goes only halfway to its control point, so depth 7 puts the lowest point
    // at 22.5. A negative depth bends it upwards into a frown.
    mouth.quadTo(16, 19 + depth, 16 + width / 2, 19);
    painter.setPen(QPen(INK, 1.8, Qt::SolidLine, Qt::RoundCap));
    // The brush is still INK after drawEyes and would fill the mouth.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mouth);
}

using Drawing = std::function<void(QPainter&, int frame)>;

void smile(QPainter& painter, int frame) {
    drawHead(painter);
    drawEyes(painter, frame == 6 || frame == 7 ? 0.15 : 1);
    drawSmile(painter, 12, 7);
}

void laugh(QPainter& painter, int frame) {
    drawHead(painter);
    painter.setPen(QPen(INK, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (const double x : {11.0, 21.0}) {
        painter.drawLine(QPointF(x - 3, 12), QPointF(x, 14.5));
        painter.drawLine(QPointF(x + 3, 12), QPointF(x, 14.5));
    }
    // Doubling the frame gives two laughs per loop, with the mouth widest at frames 3 and 9.
    const double open = 4 + 4 * pulse(frame * 2);
    QPainterPath mouth;
    mouth.moveTo(9, 18);
    mouth.lineTo(23, 18);
    mouth.quadTo(16, 18 + 2 * open, 9, 18);
    painter.setBrush(QColor(0x8a, 0x2a, 0x20));
    painter.drawPath(mouth);
}

void wink(QPainter& painter, int frame) {
    drawHead(painter);
    drawEyes(painter, 1, frame >= 3 && frame < 9);
    drawSmile(painter, 10, 5);
}

void heart(QPainter& painter, int frame) {
    const double scale = 0.8 + 0.2 * pulse(frame);
    // Moving the origin first makes the heart shrink about its own middle. Nothing restores the
    // transform, which is fine because facePicture makes a new painter for each frame.
    painter.translate(16, 17);
    painter.scale(scale, scale);
    QPainterPath shape;
    shape.moveTo(0, 11);
    shape.cubicTo(-16, 0, -10, -14, 0, -5);
    shape.cubicTo(10, -14, 16, 0, 0, 11);
    painter.setPen(QPen(QColor(0x80, 0x10, 0x30), 1.4));
    painter.setBrush(QColor(0xff, 0x40, 0x70));
    painter.drawPath(shape);
}

void star(QPainter& painter, int frame) {
    painter.translate(16, 16);
    // A five-pointed star looks the same after 72 degrees, so steps of 6 degrees end where the
    // loop starts again.
    painter.rotate(frame * 72.0 / FACE_FRAMES);
    const double outer = 12 + 2 * pulse(frame);
    QPolygonF points;
    for (int corner = 0; corner < 10; ++corner) {
        // Ten corners, 36 degrees apart, start at the top; even ones are tips and odd ones the
        // notches between them.
        const double angle = std::numbers::pi * corner / 5 - std::numbers::pi / 2;
        const double radius = corner % 2 == 0 ? outer : outer * 0.45;
        points << QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    painter.setPen(QPen(QColor(0x90, 0x60, 0x00), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xff, 0xc8, 0x20));
    painter.drawPolygon(points);
}

void sad(QPainter& painter, int frame) {
    drawHead(painter);
    drawEyes(painter, 0.8);
    drawSmile(painter, 10, -5);
    // Reaches 11/12 at most, so the tear's top runs from 16 to 27 and its bottom stays within the
    // picture.
    const double fall = double(frame) / FACE_FRAMES;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x50, 0xa0, 0xff));
    painter.drawEllipse(QRectF(8.5, 16 + 12 * fall, 3, 4));
}

void surprise(QPainter& painter, int frame) {
    drawHead(painter);
    drawEyes(painter, 1.2);
    const double size = 4 + 3 * pulse(frame);
    painter.setPen(QPen(INK, 1.6));
    painter.setBrush(QColor(0x8a, 0x2a, 0x20));
    painter.drawEllipse(QRectF(16 - size / 2, 22 - size / 2, size, size));
}

void thinking(QPainter& painter, int frame) {
    drawHead(painter);
    drawEyes(painter, 0.9);
    painter.setPen(QPen(INK, 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(12, 21), QPointF(20, 20));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x50, 0x90, 0xe0));
    // Integer division adds a dot every three frames: none in frames 0 to 2, three from frame 9.
    for (int dot = 0; dot < frame / 3 && dot < 3; ++dot)
        painter.drawEllipse(QRectF(21 + dot * 3.5, 4 - dot * 1.5, 3, 3));
}

// The order is the numbering: code 1 is smile, code 8 is thinking. An entry left out would be an
// empty function, which throws when called.
const Drawing FACES[FACE_COUNT] = {smile, laugh, wink, heart, star, sad, surprise, thinking};

} // namespace

QByteArray facePicture(int code) {
    if (code < 1 || code > FACE_COUNT)
        return {};
    std::vector<QImage> frames;
    for (int frame = 0; frame < FACE_FRAMES; ++frame) {
        QImage image(FACE_SIZE, FACE_SIZE, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it must be filled before drawing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        FACES[code - 1](painter, frame);
        painter.end();
        frames.push_back(image);
    }
    return animatedGif(frames, FRAME_DELAY);
}

QByteArray headPicture(const QString& userID) {
    const QByteArray hash = QCryptographicHash::hash(userID.toUtf8(), QCryptographicHash::Sha256);
    // Bytes 0 and 31 choose the hue; bytes 1 to 15 choose the cells. The casts matter because char
    // may be signed: 1 and 200 give 456, hence hue 96.
    const int hue = (quint8(hash[0]) * 256 + quint8(hash[31])) % 360;
    QImage image(HEAD_SIZE, HEAD_SIZE, QImage::Format_ARGB32);
    image.fill(QColor::fromHsl(hue, 150, 95));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsl((hue + 20) % 360, 200, 200));
    // Five by five, mirrored, as identicons are; the border keeps it inside a round crop.
    constexpr int CELLS = 5;
    // A cell is 10.752 wide and the margin 21.12. The block's corners lie about 38 from the
    // centre, within the round crop's radius of 48.
    constexpr double CELL = HEAD_SIZE * 0.56 / CELLS;
    constexpr double MARGIN = (HEAD_SIZE - CELL * CELLS) / 2;
    for (int row = 0; row < CELLS; ++row) {
        for (int column = 0; column < (CELLS + 1) / 2; ++column) {
            // One byte per cell of the left three columns, whose lowest bit decides whether it is
            // drawn.
            if ((quint8(hash[1 + row * 3 + column]) & 1) == 0)
                continue;
            for (const int shown : {column, CELLS - 1 - column})
                painter.drawRoundedRect(
                    QRectF(MARGIN + shown * CELL, MARGIN + row * CELL, CELL, CELL).adjusted(1, 1, -1, -1), 3, 3);
        }
    }
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to tell the format from, so it is named here.
    image.save(&buffer, "PNG");
    return png;
}

} // namespace parlobox::devserver
