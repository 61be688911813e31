#include "platform/media/picture/Presenter.h"

#include "platform/media/VideoViewer.h"
#include "platform/system/Clock.h"

namespace parlobox::media {

namespace {
/// Short enough for every frame at 30 a second, long enough for a wall to be repainted in few passes.
constexpr Milliseconds INTERVAL = 25ms;
} // namespace

Presenter::Presenter(Mailbox& mailbox) : m_mailbox(mailbox) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(INTERVAL);
    m_timer.callOnTimeout([this] { tick(); });
}

void Presenter::add(VideoViewer* viewer) {
    remove(viewer);
    m_viewers.emplace_back(viewer);
}

void Presenter::remove(VideoViewer* viewer) {
    std::erase_if(m_viewers, [=](const auto& each) { return !each || each == viewer; });
}

void Presenter::wake() {
    if (m_woken.exchange(true))
        return;
    m_mailbox.post(m_ticket, [this] {
        if (m_timer.isActive())
            return;
        m_timer.start();
        tick();
    });
}

void Presenter::tick() {
    bool isBusy = m_woken.exchange(false);
    // A copy, since whoever hears of a frame may attach and destroy viewers.
    for (const auto& viewer : std::vector(m_viewers))
        isBusy |= viewer && viewer->advance();
    if (!isBusy)
        m_timer.stop();
}

} // namespace parlobox::media
