#pragma once

#include "ui/toolkit/Theme.h"

#include <QBoxLayout>
#include <QFrame>

#include <initializer_list>
#include <variant>

// Layouts written as they look: `column({title, {list, 1}, row({Stretch{}, cancel, save})})`.

namespace parlobox {

/// Takes up spare room.
struct Stretch {};
/// Extra room between two neighbours.
struct Gap {
    int pixels;
};

struct LayoutEntry {
    LayoutEntry(QWidget* widget, int stretch = 0) : item(widget), stretch(stretch) {}
    LayoutEntry(QWidget* widget, Qt::Alignment alignment) : item(widget), alignment(alignment) {}
    LayoutEntry(QWidget* widget, Qt::AlignmentFlag alignment) : item(widget), alignment(alignment) {}
    LayoutEntry(QLayout* layout, int stretch = 0) : item(layout), stretch(stretch) {}
    LayoutEntry(Stretch) : item(Gap{0}), stretch(1) {}
    LayoutEntry(Gap gap) : item(gap) {}

    std::variant<QWidget*, QLayout*, Gap> item;
    int stretch = 0;
    Qt::Alignment alignment;
};

using LayoutEntries = std::initializer_list<LayoutEntry>;

QBoxLayout* row(LayoutEntries entries, int spacing = theme::SPACE_SMALL, int margin = 0);
QBoxLayout* column(LayoutEntries entries, int spacing = theme::SPACE_SMALL, int margin = 0);

enum class Surface {
    None,
    Window, ///< the backdrop of a screen
    Bar,    ///< one step lighter, with square corners: top bar, side column
    Card,   ///< rounded and outlined, on the window
    Raised, ///< rounded, on a bar or a card
    Well,   ///< rounded and dark: a preview, a list in a pop-up
    Scrim,  ///< rounded and translucent, on video
    Popup,
    Toast,
    Tip,
};

void setSurface(QFrame& frame, Surface surface);
QFrame* makePanel(Surface surface, QLayout* content = nullptr);
/// A hairline between two groups.
QFrame* makeDivider(Qt::Orientation orientation = Qt::Horizontal);

/// Deletes everything that the layout holds. Widgets go later, so that one of them may be the caller.
void clearLayout(QLayout& layout);

} // namespace parlobox
