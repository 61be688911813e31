#pragma once

#include <QObject>
#include <QPointer>

namespace parlobox {

struct Core;
class PopupLayer;
class UIVoteInfoWin;
class UIVoteResultWin;
class UIVoteWin;
class Voting;

/// Makes the three vote windows when their models first open them.
class VoteWindows : public QObject {
    Q_OBJECT

public:
    VoteWindows(PopupLayer& layer, Core& core, Voting& voting, QObject* parent = nullptr);

private:
    PopupLayer& m_layer;
    Core& m_core;
    Voting& m_voting;
    QPointer<UIVoteInfoWin> m_uiVoteInfoWin;
    QPointer<UIVoteWin> m_uiVoteWin;
    QPointer<UIVoteResultWin> m_uiVoteResultWin;
};

} // namespace parlobox
