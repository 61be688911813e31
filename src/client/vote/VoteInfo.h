#pragma once

#include "client/vote/PromptedField.h"
#include "client/vote/Vote.h"

#include <QObject>

namespace parlobox {

struct Core;
class Voting;

/// The window in which a room manager writes a vote and starts it. It changes no vote itself: a vote is current only
/// when the server's start comes back.
class VoteInfo : public QObject {
    Q_OBJECT

public:
    /// One option row. Rows are told apart by the `rand` of their option.
    struct Item {
        VoteOption item;
        PromptedField field;
    };
    using ItemPtr = std::shared_ptr<Item>;

    VoteInfo(Core& core, Voting& voting);

    Observable<bool> open;
    PromptedField title;
    Observable<QString> voteMode = Vote::ONE_CHOICE;
    const std::vector<ItemPtr>& rows() const { return m_rows(); }
    /// Rows came or went; a row's own text is observable in it.
    const Observable<std::vector<ItemPtr>>& rowList() const { return m_rows; }

    /// Opens the window empty, with one choice as the mode.
    void show();
    void close() { open = false; }

    void addOption();
    void removeOption(const Text& rand);
    void setOptionsNO();

    /// Starts a vote when none runs, else ends the running one.
    void mainAction();
    bool sendVote();
    void endVote();
    void showResults();

signals:
    /// Each showing brings the window to the front.
    void shown();

private:
    void getVote();
    bool refuse(const char* key);

    Core& m_core;
    Voting& m_voting;
    Observable<std::vector<ItemPtr>> m_rows;
    bool m_made = false;
};

} // namespace parlobox
