#pragma once

#include "ui/toolkit/Caption.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/Popup.h"

namespace parlobox {

class IconButton;
class Label;
class ResizeManagerUtil;

/// A pop-up with a header that drags it, a close box, a body and a row of buttons. It opens centred.
/// The close box calls `dismiss()`, which hides the window unless it is overridden.
class PopupWindow : public Popup {
    Q_OBJECT

public:
    PopupWindow(PopupLayer& layer, const Caption& title, Level level = Level::Window);

    void setTitle(const Caption& title);
    /// Call it once. A margin of 0 lets a list or a picture run to the frame.
    void setBody(QLayout* body, int margin = theme::SPACE_LARGE);
    /// Call it once. The buttons stand at the right, in this order, unless the row has a Stretch of its own.
    void setButtons(LayoutEntries buttons);
    /// Puts a control into the header, before the close box.
    void addHeaderWidget(QWidget* widget);
    void setDraggable(bool draggable);

    QWidget* headBox() const { return m_headBox; }
    IconButton* closeBox() const { return m_closeBox; }

private:
    Label* m_title;
    IconButton* m_closeBox;
    QBoxLayout* m_header;
    QWidget* m_headBox;
    QBoxLayout* m_column;
    ResizeManagerUtil* m_drag;
    CaptionBinding m_titleBinding;
};

} // namespace parlobox
