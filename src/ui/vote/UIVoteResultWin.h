#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

struct Core;
class Placeholder;
class VoteResult;
class Voting;

/// The running vote's tallies as bars with counts and shares; publishing, ending and saving them.
class UIVoteResultWin : public PopupWindow {
    Q_OBJECT

public:
    UIVoteResultWin(PopupLayer& layer, Core& core, Voting& voting);

    /// The box whose picture is saved.
    QWidget* voteBox() const { return m_voteBox; }
    /// That picture, as a JPEG; empty when it cannot be made.
    QByteArray capture() const;

protected:
    QPoint placement(QSize size) const override;

private:
    QWidget* makeVoteBox();
    QWidget* makeSaveStatus();
    void showRows();
    void centre();

    Core& m_core;
    VoteResult& m_result;
    QWidget* m_voteBox = nullptr;
    QBoxLayout* m_voteResultTile = nullptr;
    Placeholder* m_empty = nullptr;
    bool m_placed = false;
};

} // namespace parlobox
