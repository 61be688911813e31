/*
 * Fills a ballot from the running vote, tracks the chosen rows and dispatches their ids as one
 * vote. Rows are copies taken in getVote(), so choices live only here until vote() sends them, and
 * each show() discards them.
 */
#include "client/vote/Ballot.h"

#include "client/core/Core.h"
#include "client/vote/Voting.h"

namespace parlobox {

Ballot::Ballot(Core& core, Voting& voting) : m_core(core), m_voting(voting) {}

void Ballot::show() {
    open = true;
    getVote();
}

void Ballot::getVote() {
    const VotePtr vote = m_voting.currentVote();
    voteTitle = vote ? vote->voteTitle.str() : QString();
    voteMode = vote ? vote->voteMode.str() : QString();
    std::vector<Row> rows;
    for (const VoteOption& option : m_voting.voteOptionList())
        rows.push_back({option});
    m_rows = std::move(rows);
    emit refilled();
}

void Ballot::choose(int index) {
    if (index < 0 || index >= int(m_rows().size()))
        return;
    // Copied out before the rows are modified; matching by id clears the other rows in the same
    // pass.
    const Text id = m_rows()[index].item.id;
    m_rows.modify([&](std::vector<Row>& rows) {
        for (Row& row : rows)
            row.chosen = row.item.id == id;
    });
}

void Ballot::setChosen(int index, bool chosen) {
    if (index >= 0 && index < int(m_rows().size()))
        m_rows.modify([&](std::vector<Row>& rows) { rows[index].chosen = chosen; });
}

void Ballot::vote() {
    QStringList ids;
    for (const Row& row : m_rows()) {
        if (row.chosen)
            ids << row.item.id.str();
        // One choice sends one id: with rows 2 and 3 both marked, only row 2's goes out.
        if (voteMode() == Vote::ONE_CHOICE && !ids.isEmpty())
            break;
    }
    // An empty choice leaves the window open for another try.
    if (ids.isEmpty()) {
        emit m_core.notices.toast(m_core.lang.getString("UIVoteWin_NotSelectOptions"));
        return;
    }
    m_core.bus.dispatch(VoteEvent::VOTE_EVENT,
                        VoteEvent{.user = m_core.model.live.currentUser(), .ids = ids.join(',')});
    close();
}

} // namespace parlobox
