/*
 * Paints a whiteboard page with its marks and turns the mouse into strokes on it. A paint goes
 * from the bottom up: white ground, page picture or animation frame, the cached marks, then the
 * preview of an unfinished one. Marks and strokes use page coordinates while painting and mouse
 * events use pixels, with the board's scale as the factor between them. Mouse events go to
 * Strokes, and changes to the drawing arrive as signals that update the layer and ask for a
 * repaint.
 */
#include "ui/whiteboard/PageCanvas.h"

#include "client/whiteboard/IDraw.h"
#include "client/whiteboard/Strokes.h"
#include "client/whiteboard/WhiteBoardUtil.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Theme.h"

#include <QBuffer>
#include <QMovie>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace parlobox {

PageCanvas::PageCanvas(WhiteBoardUtil& canvas, Strokes& strokes, QWidget* parent)
    : QWidget(parent), m_canvas(canvas), m_strokes(strokes), m_layer(canvas.drawing) {
    setObjectName("whiteBoardUtil");
    // Qt no longer clears the background before a paint, so paintEvent() has to fill the whole
    // requested area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves are sent also while nothing is pressed: they lead the others' pointer image.
    setMouseTracking(true);
    // Widget and layer get the same size here, because paintEvent() copies the layer onto the
    // widget pixel for pixel, without scaling.
    bindTo(this, [this] {
        const QSize size = m_canvas.size();
        setFixedSize(size);
        m_layer.resize(size, m_canvas.scale());
        update();
    });
    connect(&canvas.drawing, &Drawing::markAdded, this, [this](const Mark& mark) {
        m_layer.add(mark);
        update(m_layer.areaOf(mark));
    });
    connect(&canvas.drawing, &Drawing::marksRemoved, this, [this] {
        // The image does not hold what lay under a mark, so a mark cannot be taken out in place;
        // the layer is rebuilt at the next paint.
        m_layer.invalidate();
        update();
    });
    connect(&canvas.drawing, &Drawing::textAreaOpened, this, &PageCanvas::openTextArea);
    connect(&canvas.page, &PageImage::pictureChanged, this, &PageCanvas::showPicture);
    // The preview stays out of the layer, so it can change without a rebuild. Updating the whole
    // canvas also wipes the shape it had before.
    observe(this, canvas.drawing.preview, [this](const std::optional<Mark>&) { update(); });
    showPicture();
    bindTo(this, [this] { showCursor(m_strokes.ownTool()); });
}

void PageCanvas::showCursor(const QString& tool) {
    // The icons' tips are where the pointer is; the points lie on their 16 by 16 grid.
    if (tool == tool::CURSOR)
        unsetCursor();
    else if (tool == tool::POINTER)
        setCursor(iconCursor(EmbedUtil::ICO_POINTER, {3, 2}));
    else if (tool == tool::ERASER)
        setCursor(iconCursor(EmbedUtil::ICO_ERASER, {4, 14}));
    else if (tool == tool::RUBBER)
        setCursor(iconCursor(EmbedUtil::ICO_RUBBER, {4, 14}));
    else
        setCursor(iconCursor(EmbedUtil::ICO_PEN, {1, 15}));
}

// Defined here, where QMovie is a complete type, as the unique_ptr needs in order to delete it.
PageCanvas::~PageCanvas() = default;

QPointF PageCanvas::pageAt(QPointF pixel) const {
    return pixel / m_canvas.scale();
}

QPointF PageCanvas::pixelAt(QPointF page) const {
    return page * m_canvas.scale();
}

QRect PageCanvas::pixelsOf(const QRectF& page) const {
    // Rounds outwards, so no partly covered pixel is missed: at scale 1.25 a page of 101 by 50
    // becomes 126.25 by 62.5, and so 127 by 63 pixels.
    return QRectF(pixelAt(page.topLeft()), pixelAt(page.bottomRight())).toAlignedRect();
}

void PageCanvas::showPicture() {
    m_movie.reset();
    const Picture& picture = m_canvas.page.picture();
    if (!picture.animation.isEmpty()) {
        auto* file = new QBuffer(this);
        file->setData(picture.animation);
        m_movie = std::make_unique<QMovie>(file);
        // The movie does not own the device it reads from. As its child, the buffer goes with the
        // movie at the next reset(), and not before the movie has let go of it.
        file->setParent(m_movie.get());
        connect(m_movie.get(), &QMovie::frameChanged, this, [this] { update(pixelsOf(m_canvas.page.bounds())); });
        m_movie->start();
    }
    update();
}

void PageCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The board is white, as a whiteboard is; the rubber paints this white.
    painter.fillRect(event->rect(), Qt::white);
    const Picture& picture = m_canvas.page.picture();
    if (!picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // While the animation has no decoded frame yet, the still image is drawn instead.
        const QImage frame = m_movie ? m_movie->currentImage() : picture.image;
        painter.drawImage(QRectF(pixelsOf(m_canvas.page.bounds())), frame.isNull() ? picture.image : frame);
    }
    m_layer.paint(painter, event->rect());
    if (const std::optional<Mark>& preview = m_canvas.drawing.preview()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(m_canvas.scale(), m_canvas.scale());
        preview->paint(painter);
    }
}

void PageCanvas::openTextArea(TextArea* area) {
    auto* field = new QPlainTextEdit(this);
    field->setObjectName("wbTextArea");
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    field->setFrameShape(QFrame::Box);
    QFont font = Mark::labelFont();
    font.setPixelSize(qMax(1, qRound(font.pixelSize() * m_canvas.scale())));
    field->setFont(font);
    // The mask drops the alpha byte and the padding keeps six digits: 0xFF0012AB would give
    // #0012ab.
    field->setStyleSheet(QString("QPlainTextEdit { background: transparent; color: #%1; border: 1px dashed #9dabbe; }")
                             .arg(TextArea::COLOR & 0xFFFFFF, 6, 16, QChar('0')));
    field->setGeometry(pixelsOf(area->bounds));
    // With the area as its context, this connection ends when the area does, so the lambda cannot
    // write to a destroyed one. The connection below then removes the field.
    connect(field, &QPlainTextEdit::textChanged, area, [area, field] { area->text = field->toPlainText(); });
    connect(area, &QObject::destroyed, field, &QObject::deleteLater);
    field->show();
    field->setFocus();
}

void PageCanvas::mousePressEvent(QMouseEvent* event) {
    // A press that draws nothing is the scroller's, which then drags the page along.
    if (event->button() != Qt::LeftButton || !m_strokes.isDrawing())
        return event->ignore();
    m_pressed = true;
    setFocus();
    m_strokes.press(pageAt(event->position()));
}

void PageCanvas::mouseMoveEvent(QMouseEvent* event) {
    // Strokes hears of a move with or without a press. Without one the event is also passed on, so
    // that the scroller can drag.
    m_strokes.move(pageAt(event->position()));
    if (!m_pressed)
        event->ignore();
}

void PageCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // The flag decides here and not isDrawing(), so a stroke that was begun is also ended if the
    // answer has changed since the press.
    if (!std::exchange(m_pressed, false))
        return event->ignore();
    m_strokes.release(pageAt(event->position()));
}

} // namespace parlobox
