/*
 * Builds box layouts from nested lists, makes styled frames to put them in, and empties layouts
 * again. row() and column() differ only in direction and share fill(), which adds the entries in
 * the order given. The widgets get their parent once the outermost layout is set on a widget, as
 * makePanel() does.
 */
#include "ui/toolkit/Layouts.h"

#include <QVariant>

#include <memory>

namespace parlobox {

namespace {

// Indexed by Surface, so the order must match the enum.
constexpr const char* SURFACE_NAMES[] = {"none", "window", "bar",   "card",  "raised",
                                         "well", "scrim",  "popup", "toast", "tip"};

QBoxLayout* fill(QBoxLayout* layout, LayoutEntries entries, int spacing, int margin) {
    layout->setSpacing(spacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    for (const LayoutEntry& entry : entries) {
        if (auto* const* widget = std::get_if<QWidget*>(&entry.item))
            layout->addWidget(*widget, entry.stretch, entry.alignment);
        else if (auto* const* inner = std::get_if<QLayout*>(&entry.item))
            layout->addLayout(*inner, entry.stretch);
        else if (entry.stretch > 0)
            layout->addStretch(entry.stretch);
        else
            layout->addSpacing(std::get<Gap>(entry.item).pixels);
    }
    return layout;
}

} // namespace

QBoxLayout* row(LayoutEntries entries, int spacing, int margin) {
    return fill(new QHBoxLayout, entries, spacing, margin);
}

QBoxLayout* column(LayoutEntries entries, int spacing, int margin) {
    return fill(new QVBoxLayout, entries, spacing, margin);
}

void setSurface(QFrame& frame, Surface surface) {
    theme::setStyleProperty(frame, "surface", SURFACE_NAMES[int(surface)]);
}

QFrame* makePanel(Surface surface, QLayout* content) {
    auto* panel = new QFrame;
    setSurface(*panel, surface);
    if (content)
        panel->setLayout(content);
    return panel;
}

QFrame* makeDivider(Qt::Orientation orientation) {
    auto* divider = new QFrame;
    // "divider" has no Surface value, so the property is set directly, before the new frame is
    // first styled.
    divider->setProperty("surface", "divider");
    if (orientation == Qt::Horizontal)
        divider->setFixedHeight(1);
    else
        divider->setFixedWidth(1);
    return divider;
}

void clearLayout(QLayout& layout) {
    // takeAt() returns null once the layout is empty, which ends the loop. An inner layout is its
    // own item, so it is emptied before `item` deletes it.
    while (const std::unique_ptr<QLayoutItem> item{layout.takeAt(0)}) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() waits for the event loop; until then the widget would stay on screen
            // without a layout.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(*inner);
        }
    }
}

} // namespace parlobox
