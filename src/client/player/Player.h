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

/// Plays the room's current media file, and on demand a video of the user's own choosing.
class Player : public QObject {
    Q_OBJECT

public:
    Player(Core& core, const MediaPlayerFactory& makeMediaPlayer);

    /// The room's player, which follows the current shared file.
    PlayerWindow playerWindow;
    /// The on-demand window's player, which the room does not see.
    PlayerWindow dibblingWindow;

    /// Set for the current file's kind, for the player area to show.
    Observable<bool> mp3Flag;
    Observable<bool> swfFlag;
    /// The room's player has a file to play.
    Observable<bool> playsFile;
    /// What the on-demand window plays; null while it is closed.
    Observable<ShareFilePtr> currentDibbling;

    /// Makes a file of a player type the room's current media file. False for any other type, which is left to the
    /// caller.
    bool playShareFile(const ShareFile& item);
    /// Plays an address in the on-demand window.
    void playDibbling(const QString& url, const QString& fileName = {});

signals:
    void hideVolumeVSlider();
    void hideDibblingVolumeVSlider();

private:
    void setShareFileListener(const ShareFilePtr& file);
    void closeCurrentShareFile();
    void closeDibbling();

    Core& m_core;
};

} // namespace parlobox
