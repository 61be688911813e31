#pragma once

#include "client/whiteboard/Drawing.h"
#include "client/whiteboard/PageImage.h"

namespace parlobox {

struct QmliveModelLocator;

// Zoom settings that are no factor.
inline constexpr double FIT_WIDTH = -1;
inline constexpr double FIT_PAGE = -2;

/// A board's canvas: the page, what is drawn over it, and the part of both that is in view.
class WhiteBoardUtil : public QObject {
public:
    WhiteBoardUtil(const QmliveModelLocator& model, PageStore& store);

    PageImage page;
    Drawing drawing;

    /// The factor from which the zoom buttons go on. It is 1 while a page loads, and `scale` otherwise.
    Observable<double> wbScale = 1;
    /// Pixels on the screen for each unit of the page.
    double scale() const { return m_scale(); }
    /// The pixels that show the canvas; none until a screen has said so.
    QSize boardSize() const { return m_boardSize(); }
    /// What scroll bars leave of the board. Scrolling goes as far as this shows, while the zoom fits the whole board.
    QSize viewSize() const { return m_viewSize().isEmpty() ? boardSize() : m_viewSize(); }
    /// In pixels: at least the board's, and enough for the page and the drawing.
    QSize size() const;
    /// The point of the page at the board's top left corner, so it means the same at every zoom.
    QPointF scrollPosition() const { return m_scrollPosition(); }

    void openImageFile(const QString& fileName, const QString& filePath, int count);
    /// Removes the page and the drawing. The view stays as it is, for the next page.
    void initWB();
    /// Removes the page, and returns to the top left corner at actual size.
    void hideWBImage();
    /// Removes all that lies wholly inside the box, the page included.
    void erase(const QRectF& box);

    /// A new size brings the room's zoom back.
    void setWhiteBoardSize(QSize boardSize);
    void setViewSize(QSize viewSize);
    /// A factor, FIT_WIDTH or FIT_PAGE. Anything that would show nothing counts as 1.
    void setZoom(double zoom = 1);
    /// Goes as far as the canvas does.
    void scrollTo(QPointF position);

private:
    double factorFor(double zoom) const;

    const QmliveModelLocator& m_model;
    Observable<double> m_scale = 1;
    Observable<QSize> m_boardSize = QSize(0, 0);
    Observable<QSize> m_viewSize = QSize(0, 0);
    /// Of the last page that loaded, so that nothing jumps while the next one does.
    Observable<QRect> m_pageBounds;
    Observable<QPointF> m_scrollPosition;
};

} // namespace parlobox
