#pragma once

#include "client/core/User.h"
#include "client/streams/StreamView.h"
#include "platform/system/Clock.h"

#include <QImage>

namespace parlobox {

struct Core;
struct QmliveModelLocator;

/// How long a shared stream's publisher gets before it is asked for; in a cluster the stream must also reach the
/// other servers.
Milliseconds sharedStreamDelay(const QmliveModelLocator& model);

/// Plays the screen that another user shares. It reads the sharer when its wait is over, so that the newest sharer
/// is played.
class ShareScreenView : public StreamView {
    Q_OBJECT

public:
    static constexpr char PREFIX[] = "ss_";

    ShareScreenView(Core& core, MediaEngine& media);

    /// Starts, or starts afresh, for the model's sharer. Without a connection it leaves the view as it is.
    void playShareScreen();
    void stopSSInStream();
    void stopSSAll() { stopSSInStream(); }
    /// This client never shares its screen.
    void publishShareScreen() {}

private:
    void start();

    Core& m_core;
    Timer m_start;
};

/// Plays one user's handwriting board while `user` is set.
class HandwriteVideo : public StreamView {
    Q_OBJECT

public:
    static constexpr char PREFIX[] = "hw_";

    HandwriteVideo(Core& core, MediaEngine& media);

    Observable<UserPtr> user;

    /// Starts afresh for this user. A pending start for an earlier call is cancelled, so it never plays a former
    /// user's board.
    void playHandwrite(const UserPtr& board);
    void stopHWInStream();
    void stopHWAll() { stopHWInStream(); }

    /// The size that the screen gives the view; a snapshot has this size.
    void setHandwriteSize(QSize size) { m_size = size; }
    QSize size() const { return m_size; }
    /// What the view shows, at its size: the picture whole and centred.
    QImage render();

private:
    void opHandWriting(const UserPtr& board);

    Core& m_core;
    Timer m_start;
    QSize m_size{640, 480};
};

} // namespace parlobox
