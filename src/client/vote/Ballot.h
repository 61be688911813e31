#pragma once

#include "client/vote/Vote.h"

#include <QObject>

namespace parlobox {

struct Core;
class Voting;

/// The ballot of the running vote: one choice, or several, and the vote that sends them. Only a vote's start
/// opens it, so whoever closes it without voting cannot vote.
class Ballot : public QObject {
    Q_OBJECT

public:
    struct Row {
        VoteOption item;
        bool chosen = false;

        bool operator==(const Row&) const = default;
    };

    Ballot(Core& core, Voting& voting);

    Observable<bool> open;
    Observable<QString> voteTitle;
    Observable<QString> voteMode;
    const Observable<std::vector<Row>>& rows() const { return m_rows; }

    /// Opens the window filled anew from the running vote, nothing chosen.
    void show();
    void close() { open = false; }

    /// In a vote of one choice: this row's option, and no other.
    void choose(int index);
    /// In a vote of several choices.
    void setChosen(int index, bool chosen);
    void vote();

signals:
    /// The content changed, so the window centres itself again.
    void refilled();

private:
    void getVote();

    Core& m_core;
    Voting& m_voting;
    Observable<std::vector<Row>> m_rows;
};

} // namespace parlobox
