#pragma once

#include "client/vote/Ballot.h"
#include "client/vote/VoteInfo.h"
#include "client/vote/VoteResult.h"

#include <QObject>

namespace parlobox {

struct Core;
class Library;

/// Votes, from the question to the saved result. The server keeps the vote and counts; this follows its messages.
class Voting : public QObject {
    Q_OBJECT

public:
    Voting(Core& core, Library& library);

    /// Null while no vote runs.
    Observable<VotePtr> currentVote;
    /// The running vote's options, by number.
    Observable<VoteOptions> voteOptionList;

    VoteInfo uiVoteInfoWin;
    Ballot uiVoteWin;
    VoteResult uiVoteResultWin;

    /// The application menu's entry: the creation window while no vote runs, the results otherwise.
    void showVote();
    /// Takes the open vote of a snapshot; it opens no window.
    void loadRoomData(const Value& snapshot);

private:
    void storeVote(const Value& message);
    void onSendVote(const Value& message);
    void onVote(const Value& message);
    void onResultVote(const Value& message);
    void onEndVote(const Value& message);
    void forget();
    void closeAll();

    Core& m_core;
};

} // namespace parlobox
