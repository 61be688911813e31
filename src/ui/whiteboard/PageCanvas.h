#pragma once

#include "ui/whiteboard/MarkLayer.h"

#include <QWidget>

#include <memory>

class QMovie;

namespace parlobox {

class Strokes;
class TextArea;
class WhiteBoardUtil;

/// A board's page and drawing at the board's zoom, and the own user's pen on them. It is as large as the canvas,
/// and lies in the board's scroller.
class PageCanvas : public QWidget {
    Q_OBJECT

public:
    PageCanvas(WhiteBoardUtil& canvas, Strokes& strokes, QWidget* parent = nullptr);
    ~PageCanvas() override;

    /// In page coordinates.
    QPointF pageAt(QPointF pixel) const;
    QPointF pixelAt(QPointF page) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showPicture();
    void showCursor(const QString& tool);
    void openTextArea(TextArea* area);
    QRect pixelsOf(const QRectF& page) const;

    WhiteBoardUtil& m_canvas;
    Strokes& m_strokes;
    MarkLayer m_layer;
    std::unique_ptr<QMovie> m_movie;
    bool m_pressed = false;
};

} // namespace parlobox
