#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

class Ballot;
struct Core;
class Label;

/// The ballot: the question, its options as radio buttons or check boxes, and the vote.
class UIVoteWin : public PopupWindow {
    Q_OBJECT

public:
    UIVoteWin(PopupLayer& layer, Core& core, Ballot& ballot);

private:
    void showRows();
    void centre();

    Core& m_core;
    Ballot& m_ballot;
    Label* m_question;
    QBoxLayout* m_voteItemTile;
};

} // namespace parlobox
