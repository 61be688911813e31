/*
 * Runs three player windows: one follows the room's current file, one is the on-demand window, and
 * one plays what the portal names. Starting a room file only sends a message; playback begins when
 * the model's `currentShareFile` changes and the listener here loads the file. Closing it works
 * through the same field and then tells the room.
 */
#include "client/player/Player.h"

#include "client/core/Core.h"
#include "client/core/FileAddresses.h"
#include "client/library/ShareFileEvent.h"

namespace parlobox {

Player::Player(Core& core, const MediaPlayerFactory& makeMediaPlayer)
    : playerWindow(core, ROOM_PLAYER, makeMediaPlayer()),
      dibblingWindow(core, DIBBLING_PLAYER, makeMediaPlayer()),
      demandWindow(core, DEMAND_PLAYER, makeMediaPlayer()),
      m_core(core) {
    playerWindow.closePlayer = [this] { closeCurrentShareFile(); };
    dibblingWindow.closePlayer = [this] { closeDibbling(); };
    demandWindow.closePlayer = [this] { closeDemand(); };
    connect(&core.stay, &Stay::disconnected, this, [this] { currentDibbling = nullptr; });
    observe(this, core.model.live.currentShareFile, [this](const ShareFilePtr& file) { setShareFileListener(file); });
}

bool Player::playShareFile(const ShareFile& item) {
    if (!isPlayerFileType(item.fileType()))
        return false;
    // The message gets a fresh record with just these fields, so the caller's row is left alone
    // and playing starts from count 1.
    auto file = std::make_shared<ShareFile>();
    file->id = item.id();
    file->fileName = item.fileName();
    file->fileType = item.fileType();
    file->url = item.url();
    file->count = item.count();
    file->currentCount = 1;
    m_core.bus.dispatch(ShareFileEvent::SHARE_FILE_ADD_CURRENT_EVENT, ShareFileEvent{file});
    return true;
}

// Clears the flags and empties the player before looking at the new file, so that no early return
// leaves the last media running.
void Player::setShareFileListener(const ShareFilePtr& file) {
    mp3Flag = false;
    swfFlag = false;
    playsFile = false;
    playerWindow.setMediaElement(std::nullopt);
    playerWindow.resetBuffering();
    const QString fileType = file ? file->fileType().str() : QString();
    if (!file || !isPlayerFileType(fileType)) {
        emit hideVolumeVSlider();
        return;
    }
    playerWindow.bufferRectWidth = 0;
    playerWindow.bufferContainerWidth = playerWindow.playerWidth() - playerWindow.kind.reduceWidth;
    // A fresh 20 neither pauses nor plays. It lets a shorter media, say 12 seconds long, be
    // recognised when its duration arrives, which sets the countdown to 0.
    playerWindow.startBufferTime = playerWindow.startInitBufferTime;
    if (fileType == "swf") {
        // A movie is a program from another participant, and is never run.
        swfFlag = true;
        return;
    }
    const QString url = file->url().str();
    // Stream addresses go to the engine unchanged; the other types have their suffix adapted
    // first.
    playerWindow.playerUrl = fileType == "rtmp" || fileType == "rtmpt" ? url : replaceVideoSuffix(url, fileType);
    mp3Flag = fileType == "mp3";
    playsFile = true;
    playerWindow.controlsShown = mp3Flag();
    playerWindow.onPlayer();
}

void Player::closeCurrentShareFile() {
    playerWindow.resetSizeVideo();
    // Clearing the model empties the local player through the listener. The panel changes only
    // when the message comes back to `ShareFileHandlerCommand::removeCurrent`.
    m_core.model.live.currentShareFile = nullptr;
    m_core.bus.dispatch(ShareFileEvent::SHARE_FILE_REMOVE_CURRENT_EVENT, ShareFileEvent{});
}

void Player::closeDibbling() {
    // The window leaves its media alone, and the room hears nothing of it.
    dibblingWindow.resetSizeVideo();
    currentDibbling = nullptr;
}

void Player::playDemand(const QString& url) {
    auto file = std::make_shared<ShareFile>();
    file->url = url;
    currentDemand = file;
    // The last video is closed and its counts dropped before the new address is set, since
    // `onPlayer` opens whatever `playerUrl` then holds.
    demandWindow.setMediaElement(std::nullopt);
    demandWindow.resetBuffering();
    demandWindow.startBufferTime = demandWindow.startInitBufferTime;
    demandWindow.playerUrl = url;
    demandWindow.onPlayer();
}

void Player::closeDemand() {
    demandWindow.resetSizeVideo();
    demandWindow.setMediaElement(std::nullopt);
    demandWindow.resetBuffering();
    currentDemand = nullptr;
}

} // namespace parlobox
