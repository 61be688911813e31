#pragma once

#include "client/core/ShareFile.h"
#include "client/player/PlayerWindow.h"

#include <QObject>

#include <functional>
#include <memory>

namespace parlobox {

struct Core;

/// Makes the engine of one player.
using MediaPlayerFactory = std::function<std::unique_ptr<MediaPlayer>()>;

/// Plays the room's current media file, and the videos that the portal asks for.
class Player : public QObject {
    Q_OBJECT

public:
    Player(Core& core, const MediaPlayerFactory& makeMediaPlayer);

    /// The room's player, which follows the current shared file.
    PlayerWindow playerWindow;
    /// The on-demand window's player. Nothing opens that window or puts media into it.
    PlayerWindow dibblingWindow;
    /// The portal's video player, on the same engine; the room does not see it.
    PlayerWindow demandWindow;

    /// Set for the current file's kind, for the player area to show.
    Observable<bool> mp3Flag;
    Observable<bool> swfFlag;
    /// The room's player has a file to play.
    Observable<bool> playsFile;
    /// What the on-demand window plays; null while it is closed.
    Observable<ShareFilePtr> currentDibbling;
    /// What the portal's video player plays; null while it is closed.
    Observable<ShareFilePtr> currentDemand;

    /// Makes a file of a player type the room's current media file. False for any other type, which is left to the
    /// caller.
    bool playShareFile(const ShareFile& item);
    /// Plays a video that the portal names, in a player of its own; a new one replaces the last.
    void playDemand(const QString& url);

signals:
    void hideVolumeVSlider();

private:
    void setShareFileListener(const ShareFilePtr& file);
    void closeCurrentShareFile();
    void closeDibbling();
    void closeDemand();

    Core& m_core;
};

} // namespace parlobox
