/*
 * Keeps the current vote and its options in step with the four vote messages, and opens or closes
 * the three windows to match. storeVote() replaces both values before a window is shown, because
 * the windows read them from here when they fill themselves. An end message and the end of a stay
 * clear both and close everything.
 */
#include "client/vote/Voting.h"

#include "client/core/Core.h"

namespace parlobox {

VotePtr Vote::parseObject(const Value& record) {
    return std::make_shared<Vote>(parse<Vote>(record));
}

VotePtr Vote::parsePresent(const Value& record) {
    return record.isAbsent() || record["id"].toText().isEmpty() ? nullptr : parseObject(record);
}

VoteOptions sortedByNumber(VoteOptions options) {
    // Compares as numbers, so "2" comes before "10"; the stable sort keeps options with equal
    // numbers in their incoming order.
    std::ranges::stable_sort(options, [](const VoteOption& a, const VoteOption& b) {
        return compareNumbers(toNumber(a.NO.str()), toNumber(b.NO.str())) < 0;
    });
    return options;
}

// The windows receive this object while it is still being built, so their constructors may only
// keep the reference.
Voting::Voting(Core& core, Library& library)
    : uiVoteInfoWin(core, *this), uiVoteWin(core, *this), uiVoteResultWin(core, *this, library), m_core(core) {
    core.bus.handle(VoteEvent::SEND_VOTE_EVENT, this, &Voting::onSendVote);
    core.bus.handle(VoteEvent::VOTE_EVENT, this, &Voting::onVote);
    core.bus.handle(VoteEvent::RESULT_VOTE_EVENT, this, &Voting::onResultVote);
    core.bus.handle(VoteEvent::END_VOTE_EVENT, this, &Voting::onEndVote);
    connect(&core.stay, &Stay::ended, this, [this] {
        forget();
        closeAll();
    });
}

void Voting::showVote() {
    if (m_core.model.self().roomAdmin() != 1)
        return;
    if (currentVote())
        uiVoteResultWin.show();
    else
        uiVoteInfoWin.show();
}

void Voting::loadRoomData(const Value& snapshot) {
    currentVote = Vote::parsePresent(snapshot["currentVote"]);
    VoteOptions options;
    assign(options, snapshot["voteOptions"]);
    voteOptionList = sortedByNumber(std::move(options));
}

void Voting::storeVote(const Value& message) {
    VoteOptions options;
    assign(options, message["voteOptions"]);
    // The list first, so that whoever follows the vote finds its options.
    voteOptionList = sortedByNumber(std::move(options));
    currentVote = Vote::parseObject(message["vote"]);
}

void Voting::onSendVote(const Value& message) {
    storeVote(message);
    uiVoteWin.show();
}

void Voting::onVote(const Value& message) {
    const UserPtr voter = User::parseObject(message["user"]);
    storeVote(message);
    // Refreshes without centring, so another participant's ballot does not move the window.
    if (uiVoteResultWin.wasShown())
        uiVoteResultWin.getVote(false);
    // The results open for a voter once his own ballot comes back from the server, not when he
    // sends it.
    if (m_core.model.isSelf(voter->id()))
        uiVoteResultWin.show();
}

void Voting::onResultVote(const Value&) {
    uiVoteWin.close();
    // The ballot closes for everyone, but a user for whom isServer() holds gets no results window.
    if (!m_core.model.self().isServer())
        uiVoteResultWin.show();
}

void Voting::onEndVote(const Value&) {
    forget();
    closeAll();
}

void Voting::forget() {
    currentVote = nullptr;
    voteOptionList = VoteOptions();
}

void Voting::closeAll() {
    uiVoteWin.close();
    uiVoteResultWin.close();
    uiVoteInfoWin.close();
}

} // namespace parlobox
