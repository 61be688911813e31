#include "platform/player/mpv/MpvCore.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>
#include <vector>

namespace parlobox::player {

namespace {

constexpr QSize LARGEST_IMAGE(4096, 4096);

/// A property that mpv reports, and where it goes. Flags count as 0 and 1, and an unavailable value as 0.
struct Property {
    const char* name;
    mpv_format format;
    void (*store)(EngineStatus&, double);
};

constexpr Property PROPERTIES[] = {
    {"duration", MPV_FORMAT_DOUBLE, [](EngineStatus& status, double value) { status.duration = value; }},
    {"time-pos", MPV_FORMAT_DOUBLE, [](EngineStatus& status, double value) { status.time = value; }},
    {"dwidth", MPV_FORMAT_DOUBLE, [](EngineStatus& status, double value) { status.pictureSize.setWidth(int(value)); }},
    {"dheight", MPV_FORMAT_DOUBLE,
     [](EngineStatus& status, double value) { status.pictureSize.setHeight(int(value)); }},
    {"audio-params/samplerate", MPV_FORMAT_DOUBLE,
     [](EngineStatus& status, double value) { status.hasAudio = value > 0; }},
    {"eof-reached", MPV_FORMAT_FLAG, [](EngineStatus& status, double value) { status.ended = value > 0; }},
    {"paused-for-cache", MPV_FORMAT_FLAG, [](EngineStatus& status, double value) { status.starved = value > 0; }},
};

/// Never negative, and always small enough for an int, whatever a damaged file claims.
double numberIn(const mpv_event_property& property) {
    if (property.format == MPV_FORMAT_FLAG)
        return *static_cast<const int*>(property.data);
    return property.format == MPV_FORMAT_DOUBLE ? qBound(0.0, *static_cast<const double*>(property.data), 1e9) : 0;
}

/// mpv can take a while to let go of a stream, so a core ends on a thread of its own; those that still run are waited
/// for when the program ends. Plain threads, unlike a Qt pool, hand the core over in a way that the thread sanitizer
/// can follow.
void endApart(MpvCore* core) {
    static std::mutex mutex;
    static std::vector<std::future<void>> endings;
    const std::lock_guard lock(mutex);
    std::erase_if(endings, [](const auto& ending) {
        return ending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    endings.push_back(std::async(std::launch::async, [core] { delete core; }));
}

/// Works on copies, because the handler may destroy the engine.
void report(auto handler, auto value) { // NOLINT(performance-unnecessary-value-param)
    handler(value);
}

class MpvEngine final : public QObject, public Engine {
public:
    explicit MpvEngine(EngineRequest request);
    ~MpvEngine() override;

    bool hasStarted() const { return m_core != nullptr; }

    void setPaused(bool paused) override { m_core->command({"set", "pause", paused ? "yes" : "no"}); }
    void setLoop(bool loop) override { m_core->command({"set", "loop-file", loop ? "inf" : "no"}); }
    void seek(double seconds) override { m_core->command({"seek", QByteArray::number(seconds, 'f'), "absolute"}); }
    void setGain(double gain) override;
    void setViewSize(QSize size) override;

private:
    void post(void (MpvEngine::*action)()) { QMetaObject::invokeMethod(this, action, Qt::QueuedConnection); }
    void readEvents();
    void apply(const mpv_event& event);
    void reportFrame();
    void fitImage();

    EngineRequest m_request;
    EngineStatus m_status;
    QSize m_viewSize;
    std::unique_ptr<MpvCore> m_core;
};

MpvEngine::MpvEngine(EngineRequest request)
    : m_request(std::move(request)), m_core(MpvCore::start(m_request, [this] { post(&MpvEngine::reportFrame); })) {
    if (!m_core)
        return;
    for (std::size_t index = 0; index < std::size(PROPERTIES); ++index)
        mpv_observe_property(m_core->handle(), index, PROPERTIES[index].name, PROPERTIES[index].format);
    const auto wake = [](void* self) { static_cast<MpvEngine*>(self)->post(&MpvEngine::readEvents); };
    mpv_set_wakeup_callback(m_core->handle(), wake, this);
}

MpvEngine::~MpvEngine() {
    if (!m_core)
        return;
    mpv_set_wakeup_callback(m_core->handle(), nullptr, nullptr);
    m_core->renderer().stopReporting();
    m_core->command({"stop"});
    endApart(m_core.release());
}

void MpvEngine::setGain(double gain) {
    // mpv cubes its volume.
    m_core->command({"set", "volume", QByteArray::number(100 * std::cbrt(gain), 'f')});
}

void MpvEngine::setViewSize(QSize size) {
    m_viewSize = size;
    fitImage();
}

void MpvEngine::readEvents() {
    for (const mpv_event* event; (event = mpv_wait_event(m_core->handle(), 0))->event_id != MPV_EVENT_NONE;)
        apply(*event);
    fitImage();
    report(m_request.onStatus, m_status);
}

void MpvEngine::apply(const mpv_event& event) {
    if (event.event_id == MPV_EVENT_PROPERTY_CHANGE) {
        PROPERTIES[event.reply_userdata].store(m_status, numberIn(*static_cast<mpv_event_property*>(event.data)));
    } else if (event.event_id == MPV_EVENT_FILE_LOADED) {
        m_status.loaded = true;
    } else if (event.event_id == MPV_EVENT_END_FILE) {
        // A media that plays to its end is kept open, so this is always a failure.
        const int error = static_cast<mpv_event_end_file*>(event.data)->error;
        m_status.error = mpv_error_string(error < 0 ? error : MPV_ERROR_NOTHING_TO_PLAY);
    }
}

void MpvEngine::reportFrame() {
    report(m_request.onFrame, m_core->renderer().takeImage());
}

void MpvEngine::fitImage() {
    const QSize picture = m_status.pictureSize;
    const QSize bounds = (m_viewSize.isEmpty() ? picture : m_viewSize).boundedTo(LARGEST_IMAGE);
    m_core->renderer().setSize(picture.isEmpty() ? QSize() : picture.scaled(bounds, Qt::KeepAspectRatio));
}

} // namespace

Engine* createPlayerEngine(const EngineRequest& request) {
    auto engine = std::make_unique<MpvEngine>(request);
    return engine->hasStarted() ? engine.release() : nullptr;
}

} // namespace parlobox::player
