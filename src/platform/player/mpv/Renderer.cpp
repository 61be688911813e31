/*
 * Runs a loop that sleeps until mpv or the owner wakes it, asks mpv whether a new frame is due,
 * draws it in software and leaves it in a one-image slot. One mutex guards the wake flag, wanted
 * size, stop flag, slot and callback.
 */
#include "platform/player/mpv/Renderer.h"

#include <span>
#include <utility>

namespace parlobox::player {

namespace {

/// mpv leaves the fourth byte undefined, and Qt takes it for opacity when it copies.
void makeOpaque(QImage& image) {
    for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(image.bits()), image.sizeInBytes() / sizeof(QRgb)))
        pixel |= 0xff000000;
}

} // namespace

void Renderer::change(auto edit) {
    const std::scoped_lock lock(m_mutex);
    edit();
    m_woken = true;
    m_changed.notify_one();
}

Renderer::Renderer(mpv_render_context* context, std::function<void()> onImage)
    : m_context(context), m_onImage(std::move(onImage)) {
    // mpv forbids calls to its API from this callback, so it only raises the flag and run() does
    // the rest.
    const auto wake = [](void* self) { static_cast<Renderer*>(self)->change([] {}); };
    mpv_render_context_set_update_callback(m_context, wake, this);
    m_thread = std::thread(&Renderer::run, this);
}

Renderer::~Renderer() {
    change([this] { m_stopping = true; });
    m_thread.join();
    mpv_render_context_free(m_context);
}

void Renderer::setSize(QSize size) {
    change([&] { m_size = size; });
}

QImage Renderer::takeImage() {
    const std::scoped_lock lock(m_mutex);
    return std::exchange(m_image, {});
}

void Renderer::stopReporting() {
    change([this] { m_onImage = {}; });
}

void Renderer::run() {
    bool hasFrame = false;
    QSize renderedSize;
    for (;;) {
        std::unique_lock lock(m_mutex);
        // Clearing the flag before the work means that a wake during rendering makes the next wait
        // return at once.
        m_changed.wait(lock, [this] { return std::exchange(m_woken, false); });
        if (m_stopping)
            return;
        const QSize size = m_size;
        lock.unlock();

        const bool isNew = mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME;
        hasFrame |= isNew;
        // A size change alone also draws, once there is a frame to repeat: after a frame at
        // 640x360, setSize() with 1280x720 renders it again.
        if (isNew || (hasFrame && size != renderedSize)) {
            renderedSize = size;
            deliver(render(size));
        }
    }
}

QImage Renderer::render(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // The first frame can come before its size is known. It must still be taken, and is drawn when the size follows.
    int skip = image.isNull();
    int dimensions[] = {size.width(), size.height()};
    char format[] = "bgr0";
    std::size_t stride = image.bytesPerLine();
    mpv_render_param parameters[] = {
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},    {MPV_RENDER_PARAM_SW_SIZE, dimensions},
        {MPV_RENDER_PARAM_SW_FORMAT, format},        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, image.bits()}, {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(m_context, parameters) < 0)
        return {};
    makeOpaque(image);
    return image;
}

void Renderer::deliver(const QImage& image) {
    // The callback runs with the mutex held, so stopReporting() waits for a running call, and the
    // callback must not call takeImage() itself.
    const std::scoped_lock lock(m_mutex);
    // Only filling an empty slot reports: three frames before one takeImage() give one call and
    // the third image.
    if (!image.isNull() && std::exchange(m_image, image).isNull() && m_onImage)
        m_onImage();
}

} // namespace parlobox::player
