#pragma once

#include "platform/system/Mailbox.h"

#include <QPointer>
#include <QTimer>

#include <atomic>
#include <vector>

namespace parlobox {
class VideoViewer;
}

namespace parlobox::media {

/// The one repaint timer: it moves all viewers on to their next frames together, and rests while no frames come.
class Presenter {
public:
    explicit Presenter(Mailbox& mailbox);

    void add(VideoViewer* viewer);
    void remove(VideoViewer* viewer);
    /// Says, from any thread, that a frame is waiting.
    void wake();

private:
    void tick();

    Mailbox& m_mailbox;
    const Mailbox::Ticket m_ticket = Mailbox::makeTicket();
    std::vector<QPointer<VideoViewer>> m_viewers;
    QTimer m_timer;
    std::atomic<bool> m_woken = false;
};

} // namespace parlobox::media
