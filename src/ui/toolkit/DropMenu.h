#pragma once

#include "ui/toolkit/Caption.h"
#include "ui/toolkit/ResizeWindow.h"

class QBoxLayout;

namespace parlobox {

class ScrollerUtil;
class UIButton;

/// A drop-down list of actions, which scrolls when it is long. A pick closes it, and then acts.
class DropMenu : public ResizeWindow {
    Q_OBJECT

public:
    explicit DropMenu(PopupLayer& layer);

    /// The row is returned for an icon (`withIcon`), or to be hidden or disabled.
    UIButton* addItem(const Caption& caption, std::function<void()> action);
    /// A row that is ticked while `isChosen`, a function of Observables, holds.
    UIButton* addChoice(const Caption& caption, std::function<bool()> isChosen, std::function<void()> action);
    void addSeparator();
    void addWidget(QWidget* widget);
    void clear();

protected:
    bool focusNextPrevChild(bool next) override;

private:
    QBoxLayout* m_rows;
    ScrollerUtil* m_scroller;
};

} // namespace parlobox
