/*
 * Plays one media at a time by joining a download or stream address to an engine from a plugin.
 * open() queues load(), which chooses a path by kind; the engine's reports then come in through
 * onEngineStatus(), and refresh() publishes the merged result. Requests, timers and queued calls
 * are tied to m_media, so replacing it drops them. Publishing can run a handler that replaces
 * m_media, so work on the current media comes first.
 */
#include "platform/player/PluginPlayer.h"

#include "platform/http/Http.h"
#include "platform/player/GrowingFile.h"
#include "platform/system/Plugin.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <utility>

namespace parlobox {

namespace {

Q_LOGGING_CATEGORY(lcPlayer, "parlobox.player", QtInfoMsg)

constexpr qint64 MAX_MANIFEST_BYTES = 1 << 20;
constexpr double END_TOLERANCE_SECONDS = 10;

} // namespace

/// All that belongs to one media. Its requests and timers end with it, so none of them can reach the next.
struct PluginPlayer::Media : QObject {
    // This runs before the members are destroyed, so a reader that waits for bytes is let go
    // before the engine ends.
    ~Media() override {
        if (file)
            file->giveUp();
    }

    bool isLive() const { return source.kind == MediaSource::Kind::LiveStream; }
    Status status() const;
    double furthestSeek() const;

    MediaSource source;
    /// As the user would have it; never Buffering.
    State state = State::Loading;
    std::shared_ptr<player::GrowingFile> file;
    std::unique_ptr<player::Engine> engine;
    player::EngineStatus decoded;
};

MediaPlayer::Status PluginPlayer::Media::status() const {
    // Only an engine reports loaded, so a still picture is Ready with no capabilities at all.
    const bool playable = decoded.loaded;
    return {
        .state = state == State::Playing && decoded.starved ? State::Buffering : state,
        .capabilities = {.canPlay = playable,
                         .canSeek = playable && !isLive(),
                         .temporal = playable,
                         .hasAudio = decoded.hasAudio},
        .duration = isLive() ? 0 : decoded.duration,
        .currentTime = decoded.time,
        .bytesTotal = file ? std::max<qint64>(file->size(), 0) : 0,
        .bytesLoaded = file ? file->loaded() : 0,
        .pictureSize = decoded.pictureSize,
    };
}

/// The engine would wait for bytes further on, deaf to any later seek.
double PluginPlayer::Media::furthestSeek() const {
    // Without a duration no share can be worked out: a download then goes no further than the
    // current time, while a stream has no upper limit.
    if (decoded.duration <= 0)
        return file ? decoded.time : HUGE_VAL;
    if (!file || file->size() <= 0)
        return decoded.duration;
    // With 25 of 100 MB loaded, a file of 200 seconds can be sought up to 50. Bytes are not spread
    // evenly over time, so the current position may lie beyond that and stays reachable.
    const double loadedShare = static_cast<double>(file->loaded()) / static_cast<double>(file->size());
    return std::max(decoded.duration * loadedShare, decoded.time);
}

PluginPlayer::PluginPlayer(Http& http, Clock& clock, PluginPlayerOptions options)
    : m_http(http), m_clock(clock), m_options(std::move(options)), m_pictures(http) {}

PluginPlayer::~PluginPlayer() = default;

void PluginPlayer::open(const MediaSource& source) {
    m_media = std::make_unique<Media>();
    // Queued before refresh(), whose handlers may call open() again: the load belongs to this
    // media and is dropped with it, where a later post would put this source into the newer one.
    post([this, source] { load(source); });
    refresh();
    show({});
}

void PluginPlayer::close() {
    m_media.reset();
    refresh();
    show({});
}

void PluginPlayer::play() {
    // The published capability also guards m_media and its engine: it comes only from an engine's
    // report, and a blank status is published when the media is closed, replaced or failed.
    if (!status().capabilities.canPlay)
        return;
    // A stream that has ended is opened afresh. The source is copied because open() destroys the
    // media that holds it.
    if (m_media->source.isStream() && m_media->decoded.ended)
        return open(MediaSource(m_media->source));
    setRunState(State::Playing);
}

void PluginPlayer::pause() {
    if (status().capabilities.canPlay)
        setRunState(State::Paused);
}

void PluginPlayer::seek(double seconds) {
    // A NaN would pass through the clamp unchanged.
    if (status().capabilities.canSeek && std::isfinite(seconds))
        m_media->engine->seek(std::clamp(seconds, 0.0, m_media->furthestSeek()));
}

// Runs a second time for a manifest, on the same media, with the source found in it.
void PluginPlayer::load(const MediaSource& source) {
    m_media->source = source;
    if (!source.isAllowed())
        fail("this kind of address is not played");
    else if (source.isStream())
        loadStream();
    else if (source.kind == MediaSource::Kind::Image)
        loadPicture();
    else if (source.kind == MediaSource::Kind::Manifest)
        loadManifest();
    else
        loadFile();
}

void PluginPlayer::loadPicture() {
    m_pictures.load(m_media->source.url, m_media.get(), [this](const Picture& picture) {
        if (picture.isNull())
            return fail("the picture cannot be read");
        m_media->state = State::Ready;
        m_media->decoded.pictureSize = picture.image.size();
        show(picture.image);
        refresh();
    });
}

void PluginPlayer::loadManifest() {
    const QString url = m_media->source.url;
    m_http.send({.url = url, .maxBytes = MAX_MANIFEST_BYTES}, m_media.get(), [this, url](const HttpReply& reply) {
        if (!reply.ok)
            fail(reply.error);
        else if (const std::optional<MediaSource> source = MediaSource::fromManifest(reply.body, url))
            load(*source);
        else
            fail("the manifest names nothing that can be played");
    });
}

void PluginPlayer::loadFile() {
    // Shared, because the download's callbacks and the engine hold the file as well as the media.
    const auto file = m_media->file = std::make_shared<player::GrowingFile>();
    const auto store = [this, file](const QByteArray& bytes, qint64 total) {
        // Posted, so that the counts are read after the append and no handler runs in the middle
        // of the download's callback.
        post([this] { refresh(); });
        return file->append(bytes, total);
    };
    m_http.send({.url = m_media->source.url, .onData = store}, m_media.get(), [this, file](const HttpReply& reply) {
        if (!reply.ok)
            return fail(reply.error);
        file->complete();
        refresh();
    });
    startEngine({.file = file});
}

void PluginPlayer::loadStream() {
    // The state leaves Loading with the first report of loaded media, after which this timer does
    // nothing.
    m_clock.after(Http::STALL_LIMIT, m_media.get(), [this] {
        if (m_media->state == State::Loading)
            fail("the stream did not start");
    });
    startEngine({.streamUrl = m_media->source.url, .live = m_media->isLive()});
}

void PluginPlayer::startEngine(player::EngineRequest request) {
    using Create = decltype(&player::createPlayerEngine);
    // The function is found by name at run time, and its type is taken from the declaration so
    // that the two cannot drift apart.
    const auto create = reinterpret_cast<Create>(resolvePlugin(m_options.plugin, "createPlayerEngine"));
    if (!create)
        return fail("the player plugin is missing");
    request.useSoundDevice = m_options.useSoundDevice;
    // The callbacks use whatever m_media is current, so an engine must not report once it is
    // destroyed. MpvEngine keeps to this by queueing its reports on itself.
    request.onStatus = [this](const player::EngineStatus& status) { onEngineStatus(status); };
    request.onFrame = [this](const QImage& frame) { show(frame); };
    m_media->engine.reset(create(request));
    if (!m_media->engine)
        return fail("the player plugin cannot start");
    // Settings changed while there was no engine were only stored, so they are handed over now.
    applySettings();
}

void PluginPlayer::onEngineStatus(const player::EngineStatus& status) {
    if (!status.error.isEmpty())
        return fail(status.error);
    // The engine repeats its whole status in every report, so only a change from the previous one
    // counts. Otherwise each report after the end would rewind again, and each one after loading
    // would undo a pause.
    const player::EngineStatus before = std::exchange(m_media->decoded, status);
    if (status.loaded && m_media->file)
        m_media->file->allowAllJumps();
    if (status.ended && !before.ended)
        onEnded();
    else if (status.loaded && !before.loaded)
        setRunState(settings().autoPlay ? State::Playing : State::Ready);
    else
        refresh();
}

void PluginPlayer::onEnded() {
    // To the engine, a lost connection is just the end of the data.
    const double missing = m_media->decoded.duration - m_media->decoded.time;
    // A recording of 60 seconds that stops at 45 has broken off; one that stops at 55 has ended
    // normally. With an unknown duration of 0 nothing is missing.
    if (m_media->source.kind == MediaSource::Kind::RecordedStream && missing > END_TOLERANCE_SECONDS)
        return fail("the stream broke off");
    // Paused before the rewind, or the engine would play on from the start.
    m_media->engine->setPaused(true);
    seek(0);
    setRunState(State::Ready);
}

void PluginPlayer::setRunState(State state) {
    m_media->state = state;
    m_media->engine->setPaused(state != State::Playing);
    // Comes last, since a handler may replace the media here.
    refresh();
}

void PluginPlayer::applySettings() {
    if (!m_media || !m_media->engine)
        return;
    // Muting leaves the stored volume alone. The setter takes any number, so the range is enforced
    // here.
    m_media->engine->setGain(settings().muted ? 0 : qBound(0.0, settings().volume, 1.0));
    m_media->engine->setLoop(settings().loop && !m_media->isLive());
    m_media->engine->setViewSize(settings().viewSize);
}

void PluginPlayer::post(std::function<void()> action) {
    // The media is the receiver, and Qt discards calls still queued for a destroyed object.
    QMetaObject::invokeMethod(m_media.get(), std::move(action), Qt::QueuedConnection);
}

void PluginPlayer::refresh() {
    publish(m_media ? m_media->status() : Status());
}

void PluginPlayer::fail(const QString& reason) {
    // Logged first, while the media still knows its address.
    qCInfo(lcPlayer).noquote() << Http::redacted(m_media->source.url) << "cannot be played:" << reason;
    // A blank media takes the place of the failed one, which ends its engine, requests and timers
    // and resets capabilities and byte counts.
    m_media = std::make_unique<Media>();
    m_media->state = State::Failed;
    const QPointer<QObject> failed = m_media.get();
    refresh();
    show({});
    // A handler may have opened the next media already, which must not take the blame.
    if (failed)
        emit mediaError(reason);
}

} // namespace parlobox
