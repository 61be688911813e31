/*
 * Makes cameras and microphones out of a painted pattern, a film, a tone or a recording. A camera
 * is a scene, a function from size, frame number and elapsed time to a picture, which a task on
 * the worker pool calls once per frame, each run naming the time of the next. A microphone is a
 * loop of samples, read by the clock: each call returns what has fallen due since the one before.
 * Files that give nothing to play or show make the factories return null.
 */
#include "platform/media/capture/GeneratedDevices.h"

#include "platform/media/Pattern.h"
#include "platform/media/capture/Y4mFile.h"
#include "platform/media/codec/Scaler.h"
#include "platform/media/codec/SoundFile.h"
#include "platform/media/threads/WorkerPool.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace parlobox::media {

namespace {

using Seconds = std::chrono::duration<double>;

constexpr int DEFAULT_HERTZ = 440;
constexpr Milliseconds LONGEST_RECORDING = 10min;

/// What follows the colon in "KIND:ARGUMENT", "" for a plain "KIND", and nothing for any other source.
std::optional<QString> argumentOf(const QString& source, const QString& kind) {
    // Only the first colon divides, so "pattern:a:b" gives "a:b".
    return source.section(':', 0, 0) == kind ? std::optional(source.section(':', 1)) : std::nullopt;
}

struct Shot {
    QSize size;
    int frameNumber;
    Seconds sinceStart;
};
using Scene = std::function<RawPicture(Scaler& scaler, const Shot& shot)>;

class Filming final : public Task {
public:
    Filming(Scene scene, QSize size, double fps, std::shared_ptr<PictureSink> sink)
        : m_scene(std::move(scene)), m_size(size), m_fps(fps), m_sink(std::move(sink)) {}

    std::optional<Instant> run() override {
        // The frame number, the place in the film and the timestamp all come from this one reading
        // of the clock.
        const Instant time = now();
        if (const RawPicture picture = m_scene(m_scaler, {m_size, pattern::frameNumberAt(time, m_fps), time - m_start}))
            m_sink->take(picture, time);
        // A frame is taken just as its number begins, so that the number tells its age.
        const Seconds next((std::floor(Seconds(time.time_since_epoch()).count() * m_fps) + 1) / m_fps);
        // At 10 fps and a time of 12.34 s, the next frame is number 124, at 12.4 s. Rounding up
        // and the extra 10us keep the run from falling just before that boundary, where the floor
        // would give 123 again.
        return Instant(std::chrono::ceil<Instant::duration>(next)) + 10us;
    }

private:
    const Scene m_scene;
    const QSize m_size;
    const double m_fps;
    const std::shared_ptr<PictureSink> m_sink;
    const Instant m_start = now();
    Scaler m_scaler;
};

class SceneCamera final : public CameraDriver {
public:
    SceneCamera(WorkerPool& pool, Scene scene) : m_pool(pool), m_scene(std::move(scene)) {}

    void start(QSize size, double fps, std::shared_ptr<PictureSink> sink) override {
        // A change of mode also makes a new Filming, so a film starts again from its beginning.
        // The scene is copied, since later starts need it too.
        m_filming = std::make_shared<Filming>(m_scene, size, fps, std::move(sink));
        m_pool.schedule(*m_filming);
    }
    void stop() override { m_filming.reset(); }

private:
    WorkerPool& m_pool;
    Scene m_scene;
    std::shared_ptr<Filming> m_filming;
};

// The loop must not be empty, because the reader takes positions modulo its size. Each reader
// counts from its own opening and shares the samples.
class LoopMicrophone final : public MicrophoneDriver {
public:
    explicit LoopMicrophone(Samples loop) : m_loop(std::make_shared<const Samples>(std::move(loop))) {}

    Reader open() override {
        return [loop = m_loop, start = now(), position = size_t(0)]() mutable {
            const size_t end = samplesIn(std::chrono::floor<Milliseconds>(now() - start));
            // Like a device, it holds only so much for a reader that was away.
            position = std::max(position, end - std::min<size_t>(end, MIX_RATE));
            Samples samples(end - position);
            std::ranges::generate(samples, [&] { return (*loop)[position++ % loop->size()]; });
            return samples;
        };
    }

private:
    std::shared_ptr<const Samples> m_loop;
};

/// One second of a tone that swells and fades: noise suppression would take a steady one for noise.
Samples makeTone(int hertz) {
    // With a whole number of hertz, one second holds only full waves, so the loop closes without a
    // click.
    Samples samples(MIX_RATE);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double turn = 2 * std::numbers::pi * static_cast<double>(i) / MIX_RATE;
        // Swells twice a second: full where the sine is above 0.3, silent where it is below -0.7.
        const double swell = std::clamp(0.7 + std::sin(2 * turn), 0.0, 1.0);
        samples[i] = static_cast<float>(0.25 * swell * std::sin(hertz * turn));
    }
    return samples;
}

Samples readRecording(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? decodeSoundFile(file.readAll(), LONGEST_RECORDING) : Samples();
}

} // namespace

std::unique_ptr<CameraDriver> makeGeneratedCamera(WorkerPool& pool, const QString& source) {
    if (const auto argument = argumentOf(source, "pattern")) {
        // A plain "pattern" gets a random label, so that two such cameras can be told apart.
        const QString label = argument->isEmpty() ? QUuid::createUuid().toString() : *argument;
        return std::make_unique<SceneCamera>(pool, [label](Scaler& scaler, const Shot& shot) {
            return scaler.toCapture(pattern::paint(shot.size, label, shot.frameNumber), shot.size);
        });
    }
    // Whatever is not a pattern is taken for the path of a film, which all copies of the scene
    // share.
    const auto film = std::make_shared<const Y4mFile>(source);
    if (!film->isValid())
        return nullptr;
    return std::make_unique<SceneCamera>(pool, [film](Scaler& scaler, const Shot& shot) {
        const auto picture = film->pictureAt(shot.sinceStart.count());
        return picture ? scaler.toCapture(*picture, shot.size) : nullptr;
    });
}

std::unique_ptr<MicrophoneDriver> makeGeneratedMicrophone(const QString& source) {
    const auto hertz = argumentOf(source, "tone");
    // "tone:1000" gives 1000 Hz; "tone", "tone:x" and "tone:-5" all give 440, as toInt() returns 0
    // for what is no number.
    Samples loop = hertz ? makeTone(hertz->toInt() > 0 ? hertz->toInt() : DEFAULT_HERTZ) : readRecording(source);
    return loop.empty() ? nullptr : std::make_unique<LoopMicrophone>(std::move(loop));
}

// "pattern:Front" is listed as "Front", a plain "pattern" as "pattern", and a path by its file
// name.
QString generatedDeviceName(const QString& source) {
    const QString label = argumentOf(source, "pattern").value_or(QString());
    return label.isEmpty() ? QFileInfo(source).fileName() : label;
}

} // namespace parlobox::media
