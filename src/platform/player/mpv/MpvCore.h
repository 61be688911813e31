#pragma once

#include "platform/player/Engine.h"
#include "platform/player/mpv/Renderer.h"

#include <mpv/client.h>

namespace parlobox::player {

/// One libmpv instance, confined to the one media that it is asked for.
class MpvCore {
public:
    /// Null when libmpv refuses to start. `onImage` is as for Renderer.
    static std::unique_ptr<MpvCore> start(const EngineRequest& request, std::function<void()> onImage);
    /// Waits for mpv's threads, and they for the network or the sound server: not for the UI thread.
    ~MpvCore();

    mpv_handle* handle() const { return m_handle; }
    Renderer& renderer() const { return *m_renderer; }
    /// Does not wait for the outcome.
    void command(const QByteArrayList& words);

private:
    bool configure(const EngineRequest& request);
    bool startRenderer(std::function<void()> onImage);

    mpv_handle* m_handle = nullptr;
    std::shared_ptr<ByteSource> m_file;
    std::unique_ptr<Renderer> m_renderer;
};

} // namespace parlobox::player
