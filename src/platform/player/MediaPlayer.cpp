/*
 * Keeps the latest status and frame, and turns each new one into signals, for a status only those
 * of the fields that differ.
 */
#include "platform/player/MediaPlayer.h"

#include <utility>

namespace parlobox {

void MediaPlayer::publish(const Status& status) {
    m_status = status;
    // A handler may publish again. Comparing with what was last announced keeps stale values from following it.
    const auto changed = [this](auto field) {
        // The new value is noted as announced before its signal goes out. If a handler of
        // stateChanged publishes a new duration, the inner call announces it and the outer one
        // then finds no difference.
        return std::exchange(m_announced.*field, m_status.*field) != m_status.*field;
    };
    if (changed(&Status::capabilities))
        emit capabilitiesChanged();
    if (changed(&Status::state))
        emit stateChanged(m_status.state);
    if (changed(&Status::duration))
        emit durationChanged(m_status.duration);
    if (changed(&Status::currentTime))
        emit currentTimeChanged(m_status.currentTime);
    if (changed(&Status::bytesTotal))
        emit bytesTotalChanged(m_status.bytesTotal);
    if (changed(&Status::bytesLoaded))
        emit bytesLoadedChanged(m_status.bytesLoaded);
    if (changed(&Status::pictureSize))
        emit pictureSizeChanged(m_status.pictureSize);
}

void MediaPlayer::show(const QImage& frame) {
    // Clearing an empty picture stays silent.
    if (frame.isNull() && m_frame.isNull())
        return;
    m_frame = frame;
    emit frameChanged();
}

} // namespace parlobox
