#pragma once

#include <QObject>

namespace parlobox {

struct QmliveModelLocator;
class Polling;

/// What the entries of the application menu do, and who may use them. For anybody else they do nothing.
class AppMenu : public QObject {
    Q_OBJECT

public:
    AppMenu(QmliveModelLocator& model, Polling& polling);

    bool showsPlayer() const;
    /// Votes and roll calls.
    bool mayAskTheRoom() const;
    bool mayPoll() const;

    /// These two change this client's panel only, even for a host who mirrors.
    void showWhiteBoard();
    void showMutimedia();
    void togglePanel() { showsPlayer() ? showWhiteBoard() : showMutimedia(); }

    void showVote();
    void showRollcallWin();
    void showPollingWin();
    void showSettingWin() { emit settingsRequested(); }

signals:
    void voteRequested();
    void rollcallRequested();
    void settingsRequested();

private:
    QmliveModelLocator& m_model;
    Polling& m_polling;
};

} // namespace parlobox
