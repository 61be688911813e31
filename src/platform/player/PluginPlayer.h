#pragma once

#include "platform/http/PictureLoader.h"
#include "platform/player/MediaPlayer.h"

#include <functional>
#include <memory>

namespace parlobox {

class Clock;
class Http;

namespace player {
struct EngineRequest;
struct EngineStatus;
} // namespace player

struct PluginPlayerOptions {
    /// Without it the sound is decoded and timed, but not heard.
    bool useSoundDevice = true;
    QString plugin = "platform_player_mpv";
};

/// The real player. It downloads files itself, so that its byte counts are true, and leaves decoding to a plugin
/// that is loaded when first needed.
class PluginPlayer final : public MediaPlayer {
public:
    PluginPlayer(Http& http, Clock& clock, PluginPlayerOptions options = {});
    ~PluginPlayer() override;

    void open(const MediaSource& source) override;
    void close() override;
    void play() override;
    void pause() override;
    void seek(double seconds) override;

private:
    struct Media;

    void load(const MediaSource& source);
    void loadPicture();
    void loadManifest();
    void loadFile();
    void loadStream();
    void startEngine(player::EngineRequest request);
    void onEngineStatus(const player::EngineStatus& status);
    void onEnded();
    void setRunState(State state);
    void applySettings() override;
    /// Runs `action` from the event loop, unless the media has been replaced by then.
    void post(std::function<void()> action);
    void refresh();
    void fail(const QString& reason);

    Http& m_http;
    Clock& m_clock;
    PluginPlayerOptions m_options;
    PictureLoader m_pictures;
    std::unique_ptr<Media> m_media;
};

} // namespace parlobox
