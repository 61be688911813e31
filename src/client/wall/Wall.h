#pragma once

#include "client/wall/Polling.h"
#include "client/wall/PollingHandlerCommand.h"
#include "client/wall/TrainTile.h"
#include "client/wall/VideoWin.h"
#include "client/wall/WallArea.h"

namespace parlobox {

/// Who is shown where: the Train tiles, the two walls and the polling rotation.
class Wall : public QObject {
    Q_OBJECT

public:
    static constexpr int LAYOUT_MIN_NUM = 6;

    Wall(Core& core, Streams& streams);

    VideoWin videoWin;
    /// The tiles follow `currentServerUser` and `currentMicUser` by themselves.
    TrainTile serverVideoView;
    TrainTile micVideoView;
    WallArea uiVideoLayoutArea;  ///< Discuss.
    WallArea uiVideosLayoutArea; ///< Venue.
    Polling polling;

    std::array<WallArea*, 2> areas() { return {&uiVideoLayoutArea, &uiVideosLayoutArea}; }
    /// The area of the room's mode; null in the Train mode.
    WallArea* currentArea();
    /// The record that a cell of the current wall shows, or null.
    UserPtr shownUser(const Text& id);
    /// How many users the Discuss wall takes.
    int getLayoutNum() const;

    /// The wall's share of the rebuild after a snapshot: shows what the room's mode calls for and nothing else.
    void reInit();
    /// Refreshes a joiner's cell, if he has one, and offers him for polling.
    void userJoined(const UserPtr& user);
    /// The user's last connection has left: he and his further cameras leave the wall and the rotation.
    void userLeft(const Text& id);
    /// Takes everybody out of the microphone queue, and marks in the user list who is on the wall.
    void rebuildRows();

    void stopTiles();
    /// Plays the tiles or the cells of the current mode again.
    void replayCurrentMode();
    /// Takes up every stream again, once the play-video connection is back.
    void replayAfterReconnect();

    /// True gives the speaker the large Train tile.
    void switchVideo(bool flag);
    void onSwipe(int offsetY);
    void setBandwidthMode(bool flag);
    void setVideoDisplayModeHandle(int videosTile);
    void sendRemoteCMD(const UserPtr& user, const QString& settingCode, const QString& settingValue = "");
    /// Asks the user's client to turn his microphone the other way.
    void toggleRemoteMicrophone(const UserPtr& user);

private:
    void followRoom();
    void answerStreams();
    void applyMirroredOperations();
    void rePlayVideo(const QString& id);
    void rePlayAllVideo();
    void forgetRoom();

    Core& m_core;
    Streams& m_streams;
    PollingHandlerCommand m_pollingHandler;
    Observable<bool> m_entered;
};

} // namespace parlobox
