#pragma once

#include "ui/toolkit/PopupWindow.h"

class QButtonGroup;

namespace parlobox {

struct Core;
class Placeholder;
class VoteInfo;
class Voting;

/// Where a room manager writes a vote (its question, one choice or several, the options) and starts it.
class UIVoteInfoWin : public PopupWindow {
    Q_OBJECT

public:
    UIVoteInfoWin(PopupLayer& layer, Core& core, Voting& voting);

protected:
    QPoint placement(QSize size) const override;

private:
    QWidget* makeMode();
    void showRows();

    Core& m_core;
    VoteInfo& m_info;
    QBoxLayout* m_voteInfoTile;
    Placeholder* m_empty;
    QWidget* m_scroller;
    /// Set by the add control until the list has grown for the new option.
    bool m_showsAdded = false;
    bool m_placed = false;
};

} // namespace parlobox
