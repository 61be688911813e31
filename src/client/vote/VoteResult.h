#pragma once

#include "client/vote/Vote.h"

#include <QObject>

namespace parlobox {

struct Core;
struct ProxyReply;
struct PhotoReply;
class Library;
class Voting;

/// The running vote's tallies; publishing and ending them, and saving them as a picture among the user's files.
class VoteResult : public QObject {
    Q_OBJECT

public:
    enum class SaveState { Idle, Saving, Failed };

    VoteResult(Core& core, Voting& voting, Library& library);

    Observable<bool> open;
    /// Once shown, it follows every ballot, even while hidden.
    bool wasShown() const { return m_wasShown; }
    Observable<QString> voteTitle;
    Observable<QString> voteMode;
    /// The tallies of the vote shown; null before the first.
    Observable<VotePtr> vote;
    Observable<VoteOptions> rows;
    /// The save control; off while a picture is on its way to the photo server.
    Observable<bool> saveEnabled = true;
    Observable<SaveState> saveState = SaveState::Idle;

    /// Only room managers publish and end.
    bool mayManage() const;
    /// The share of the ballots that chose an option, from 0 to 1.
    double shareOf(const VoteOption& option) const;

    void show();
    void close() { open = false; }
    /// Rebuilds the rows from the running vote, if there is one; `recentre` asks the window to centre itself.
    void getVote(bool recentre = true);

    void publish();
    void end();
    /// Takes the picture of the result as a JPEG; empty bytes mean that it could not be made.
    void saveResult(const QByteArray& jpeg);

signals:
    void refilled(bool recentre);

private:
    void photographVoteCompleteHandler(const PhotoReply& reply);
    void saveFile(const std::shared_ptr<struct ShareFile>& file);
    void failSave(const QString& text);

    Core& m_core;
    Voting& m_voting;
    Library& m_library;
    bool m_wasShown = false;
};

} // namespace parlobox
