/*
 * Puts off making each vote window until its model's open flag is true and no such window exists.
 */
#include "ui/vote/VoteWindows.h"

#include "client/vote/Voting.h"
#include "ui/vote/UIVoteInfoWin.h"
#include "ui/vote/UIVoteResultWin.h"
#include "ui/vote/UIVoteWin.h"

namespace parlobox {

namespace {

// The window pointer and the arguments are captured by reference, so they must outlive the
// observation. As a QPointer clears itself when its window is destroyed, the next opening then
// makes a new one.
template <typename Window, typename... Args>
void makeOnOpen(QObject* owner, const Observable<bool>& open, QPointer<Window>& window, Args&... args) {
    observe(owner, open, [&window, &args...](bool isOpen) {
        if (isOpen && !window) {
            window = new Window(args...);
            window->show();
        }
    });
}

} // namespace

VoteWindows::VoteWindows(PopupLayer& layer, Core& core, Voting& voting, QObject* parent)
    : QObject(parent), m_layer(layer), m_core(core), m_voting(voting) {
    makeOnOpen(this, voting.uiVoteInfoWin.open, m_uiVoteInfoWin, m_layer, m_core, m_voting);
    makeOnOpen(this, voting.uiVoteWin.open, m_uiVoteWin, m_layer, m_core, voting.uiVoteWin);
    makeOnOpen(this, voting.uiVoteResultWin.open, m_uiVoteResultWin, m_layer, m_core, m_voting);
}

} // namespace parlobox
