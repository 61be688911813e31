/*
 * Stores a drawing as marks in drawing order, grouped into shapes by id, along with the bounds of
 * each shape and the open text areas. Signals tell the display what was added or removed.
 */
#include "client/whiteboard/Drawing.h"

#include <algorithm>

namespace parlobox {

namespace {

/// QRectF::united would skip a rectangle that is a single point.
QRectF spanning(const QRectF& a, const QRectF& b) {
    return {QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
            QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom()))};
}

} // namespace

// Touching edges count as inside; a mere overlap does not.
bool liesInside(const QRectF& inner, const QRectF& box) {
    return inner.left() >= box.left() && inner.top() >= box.top() && inner.right() <= box.right() &&
           inner.bottom() <= box.bottom();
}

Drawing::ShapeID Drawing::addShape(const Mark& mark) {
    // The bounds must exist first, since extendShape() ignores unknown shapes.
    m_bounds.emplace(++m_lastShape, mark.bounds());
    extendShape(m_lastShape, mark);
    return m_lastShape;
}

void Drawing::extendShape(ShapeID shape, const Mark& mark) {
    const auto known = m_bounds.find(shape);
    // An erased shape takes no further marks.
    if (known == m_bounds.end())
        return;
    known->second = spanning(known->second, mark.bounds());
    m_entries.push_back({shape, mark});
    // A mark from (30, 10) to (5, 40) has its corner at (30, 40), so a reach of (20, 50) grows to
    // (30, 50).
    const QPointF corner = QRectF(mark.from, mark.to).normalized().bottomRight();
    reach = reach().expandedTo({corner.x(), corner.y()}).boundedTo({MAX_COORDINATE, MAX_COORDINATE});
    emit markAdded(mark);
}

void Drawing::erase(const QRectF& box) {
    // Text areas go first, as the early return below is taken when no shape lies in the box.
    std::erase_if(m_textAreas, [&](const auto& area) { return liesInside(area->bounds, box); });
    if (std::erase_if(m_bounds, [&](const auto& shape) { return liesInside(shape.second, box); }) == 0)
        return;
    std::erase_if(m_entries, [this](const Entry& entry) { return !m_bounds.contains(entry.shape); });
    emit marksRemoved();
}

void Drawing::clear() {
    // New containers, since clear() would keep a whole lesson's capacity.
    m_entries = decltype(m_entries)();
    m_bounds = decltype(m_bounds)();
    m_textAreas.clear();
    preview = std::nullopt;
    reach = QSizeF(0, 0);
    emit marksRemoved();
}

TextArea* Drawing::openTextArea(QPointF topLeft) {
    TextArea* area = m_textAreas.emplace_back(std::make_unique<TextArea>(topLeft)).get();
    emit textAreaOpened(area);
    return area;
}

// Destroys the area, so the pointer from openTextArea() is invalid afterwards.
void Drawing::closeTextArea(const TextArea* area) {
    std::erase_if(m_textAreas, [area](const auto& open) { return open.get() == area; });
}

} // namespace parlobox
