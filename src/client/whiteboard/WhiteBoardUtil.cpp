/*
 * Turns a requested zoom and scroll position into a view that fits the page, the drawing and the
 * screen. A change of page bounds, board size or zoom goes through setZoom, which ends in
 * scrollTo, because the range of scrolling depends on all of them.
 */
#include "client/whiteboard/WhiteBoardUtil.h"

#include "client/core/QmliveModelLocator.h"

#include <algorithm>
#include <cmath>

namespace parlobox {

namespace {

constexpr double LARGE_SCREEN_FACTOR = 1.5;
// Pressing a zoom button again and again must leave a canvas that can be painted.
constexpr double MIN_SCALE = 1.0 / 64;
constexpr double MAX_SCALE = 64;

} // namespace

WhiteBoardUtil::WhiteBoardUtil(const QmliveModelLocator& model, PageStore& store)
    : page(store, model.config), m_model(model) {
    connect(&page, &PageImage::loaded, this, [this] {
        // The bounds come first, since factorFor measures the new page by them.
        m_pageBounds = page.bounds();
        setZoom(m_model.room().wbScale());
    });
}

// Measured from the origin to the page's far corner: a page of 100 x 200 at (10, 20) needs 110 x
// 220 units before scaling.
QSize WhiteBoardUtil::size() const {
    const QRect bounds = m_pageBounds();
    const QSizeF sheet = bounds.isEmpty() ? boardSize() : bounds.size() + QSize(bounds.x(), bounds.y());
    return (sheet.expandedTo(drawing.reach()) * scale()).toSize().expandedTo(boardSize());
}

void WhiteBoardUtil::openImageFile(const QString& fileName, const QString& filePath, int count) {
    // Only wbScale is reset; scale() stays as it was until the page has loaded, so the view does
    // not jump.
    wbScale = 1;
    page.open(fileName, filePath, count);
}

void WhiteBoardUtil::initWB() {
    page.clear();
    drawing.clear();
    scrollTo(scrollPosition());
}

void WhiteBoardUtil::hideWBImage() {
    page.clear();
    m_pageBounds = QRect();
    scrollTo({0, 0});
    setZoom(1);
}

void WhiteBoardUtil::erase(const QRectF& box) {
    if (!page.picture().isNull() && liesInside(page.bounds(), box))
        page.clear();
    drawing.erase(box);
}

void WhiteBoardUtil::setWhiteBoardSize(QSize boardSize) {
    // An empty size is ignored and the last one kept, whereas setViewSize accepts it and
    // viewSize() then answers with the board's.
    if (boardSize.isEmpty() || boardSize == m_boardSize())
        return;
    m_boardSize = boardSize;
    setZoom(m_model.room().wbScale());
}

void WhiteBoardUtil::setViewSize(QSize viewSize) {
    if (viewSize == m_viewSize())
        return;
    m_viewSize = viewSize;
    scrollTo(scrollPosition());
}

void WhiteBoardUtil::setZoom(double zoom) {
    const double factor = factorFor(zoom) * (m_model.metrics.rate() > 1 ? LARGE_SCREEN_FACTOR : 1);
    wbScale = std::clamp(factor, MIN_SCALE, MAX_SCALE);
    m_scale = wbScale();
    scrollTo(scrollPosition());
}

// Fitting shrinks but never enlarges. A sheet of 1000 x 1200 on a board of 800 x 600 gives 0.8 for
// FIT_WIDTH and 0.5 for FIT_PAGE. Zero, NaN and other negative values give 1.
double WhiteBoardUtil::factorFor(double zoom) const {
    if (zoom > 0)
        return zoom;
    const QSizeF sheet = m_pageBounds().size();
    if ((zoom != FIT_WIDTH && zoom != FIT_PAGE) || sheet.isEmpty() || boardSize().isEmpty())
        return 1;
    const double fitted = std::min(1.0, boardSize().width() / sheet.width());
    return zoom == FIT_PAGE ? std::min(fitted, boardSize().height() / sheet.height()) : fitted;
}

// Clamps in units of the page: a canvas of 1600 pixels in a view of 800 at scale 2 scrolls up to
// 400. NaN is turned away first, as std::clamp would let it through.
void WhiteBoardUtil::scrollTo(QPointF position) {
    if (std::isnan(position.x()) || std::isnan(position.y()))
        return;
    // A view that a screen reports larger than the board must not make the range negative.
    const QSizeF range = (QSizeF(size() - viewSize()) / scale()).expandedTo({0, 0});
    m_scrollPosition = QPointF(std::clamp(position.x(), 0.0, range.width()), //
                               std::clamp(position.y(), 0.0, range.height()));
}

} // namespace parlobox
