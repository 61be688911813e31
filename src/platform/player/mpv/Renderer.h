#pragma once

#include <QImage>

#include <mpv/render.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace parlobox::player {

/// Turns mpv's frames into images, on a thread of its own. Only the newest is kept, so nothing piles up.
class Renderer {
public:
    /// Takes over `context`. `onImage` runs on the renderer's thread when there is something to take.
    Renderer(mpv_render_context* context, std::function<void()> onImage);
    /// Waits for mpv.
    ~Renderer();

    void setSize(QSize size);
    QImage takeImage();
    /// `onImage` does not run after this.
    void stopReporting();

private:
    void change(auto edit);
    void run();
    QImage render(QSize size);
    void deliver(const QImage& image);

    mpv_render_context* m_context;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_onImage;
    QSize m_size;
    QImage m_image;
    bool m_woken = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace parlobox::player
