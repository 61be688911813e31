// A short slide deck, drawn here so that the project holds no documents. It lies on the first board of the demo
// lecture, and any room can open it, since its pages are plain addresses.

#include "devserver/features/Slides.h"

#include "devserver/core/Service.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace parlobox::devserver {

namespace {

constexpr QSize PAGE_SIZE(1280, 720);
constexpr QRgb PALETTE[] = {0x2f6be6, 0x46d195, 0xe6a23c, 0x9b59d0, 0xd2373f};

/// One digit as seven bars, since a server without a screen has no fonts.
void paintDigit(QPainter& painter, int digit, QRectF box) {
    static constexpr int SEGMENTS[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const double w = box.width();
    const double h = box.height() / 2;
    const double t = w / 5;
    const QRectF bars[] = {{0, 0, w, t}, {w - t, 0, t, h}, {w - t, h, t, h},    {0, 2 * h - t, w, t},
                           {0, h, t, h}, {0, 0, t, h},     {0, h - t / 2, w, t}};
    for (int bar = 0; bar < 7; ++bar)
        if (SEGMENTS[digit % 10] & 1 << bar)
            painter.drawRoundedRect(bars[bar].translated(box.topLeft()), t / 3, t / 3);
}

QImage drawPage(int page) {
    QImage image(PAGE_SIZE, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgb(PALETTE[(page - 1) % std::size(PALETTE)]);

    painter.fillRect(QRect(0, 0, PAGE_SIZE.width(), 96), QColor(0x17, 0x1e, 0x28));
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    paintDigit(painter, page, {64, 20, 32, 56});
    for (int line = 0; line < 3; ++line)
        painter.drawRoundedRect(QRectF(140, 30 + 16 * line, 520 - 140 * line, 8), 4, 4);

    // A chart whose bars grow from page to page, so that a page turn is plain to see.
    painter.setBrush(QColor(0xe4, 0xe9, 0xf0));
    painter.drawRoundedRect(QRectF(64, 160, 560, 480), 16, 16);
    for (int bar = 0; bar < 5; ++bar) {
        const double height = 60 + 70 * ((bar + page) % 6);
        painter.setBrush(bar == page - 1 ? accent : QColor(0x9d, 0xab, 0xbe));
        painter.drawRoundedRect(QRectF(104 + 100 * bar, 600 - height, 64, height), 8, 8);
    }
    painter.setBrush(accent.lighter(170));
    painter.drawEllipse(QPointF(940, 400), 200, 200);
    painter.setBrush(accent);
    QPainterPath slice;
    slice.moveTo(940, 400);
    slice.arcTo(QRectF(740, 200, 400, 400), 90, -72.0 * page);
    painter.drawPath(slice);
    return image;
}

QByteArray pngOf(const QImage& image) {
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return file;
}

} // namespace

Object slideDeck(const Service& service) {
    return {{"id", "slides"},
            {"converType", "png"},
            {"fileType", "pdf"},
            {"fileName", "Welcome.pdf"},
            {"filePath", service.httpUrl(QString("/fserver/slides/%1_1.png").arg(SLIDE_DECK))},
            {"url", service.httpUrl(QString("/fserver/slides/%1.pdf").arg(SLIDE_DECK))},
            {"count", SLIDE_COUNT},
            {"currentCount", 1}};
}

void addSlides(Service& service) {
    for (int page = 1; page <= SLIDE_COUNT; ++page) {
        const QByteArray file = pngOf(drawPage(page));
        service.http.route(QString("/fserver/slides/%1_%2.png").arg(SLIDE_DECK).arg(page),
                           [file](const Request&) { return Response::bytes(file, "image/png"); });
    }
    if (Room* lecture = service.rooms.find(SLIDES_ROOM)) {
        lecture->sharedObjects.set("soWhiteBoard_0", "shareFileData_0", slideDeck(service));
        // A slide is seen whole across the board, as a presenter would set it; at its own size it would be cut off.
        lecture->record.set("wbScale", -1);
    }
}

} // namespace parlobox::devserver
