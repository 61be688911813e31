#pragma once

#include "client/whiteboard/Mark.h"
#include "platform/system/Observable.h"

#include <QObject>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace parlobox {

/// A place on the page where the own user is typing.
class TextArea : public QObject {
public:
    static constexpr QRgb COLOR = 0xFF0000;

    explicit TextArea(QPointF topLeft) : bounds(topLeft, QSizeF(180, 80)) {}

    const QRectF bounds;
    Observable<QString> text;
};

/// Whether `inner` lies wholly inside `box`. Unlike QRectF's own test it takes an `inner` without width or height.
bool liesInside(const QRectF& inner, const QRectF& box);

/// All that has been drawn over one view of a page. A shape is one mark, or the many of a freehand stroke.
class Drawing : public QObject {
    Q_OBJECT

public:
    using ShapeID = quint64;
    struct Entry {
        ShapeID shape;
        Mark mark;
    };

    /// What the own user is dragging out; it lies over everything else.
    Observable<std::optional<Mark>> preview;
    /// How far the marks reach to the right and down.
    Observable<QSizeF> reach = QSizeF(0, 0);

    /// In the order of drawing.
    const std::vector<Entry>& entries() const { return m_entries; }
    std::size_t shapeCount() const { return m_bounds.size(); }

    ShapeID addShape(const Mark& mark);
    /// Nothing is added to a shape that has been erased or cleared away.
    void extendShape(ShapeID shape, const Mark& mark);
    /// Removes the shapes and text areas that lie wholly inside the box.
    void erase(const QRectF& box);
    void clear();

    const std::vector<std::unique_ptr<TextArea>>& textAreas() const { return m_textAreas; }
    TextArea* openTextArea(QPointF topLeft);
    void closeTextArea(const TextArea* area);

signals:
    void markAdded(const parlobox::Mark& mark);
    void marksRemoved();
    void textAreaOpened(parlobox::TextArea* area);

private:
    std::vector<Entry> m_entries;
    std::unordered_map<ShapeID, QRectF> m_bounds;
    std::vector<std::unique_ptr<TextArea>> m_textAreas;
    ShapeID m_lastShape = 0;
};

} // namespace parlobox
