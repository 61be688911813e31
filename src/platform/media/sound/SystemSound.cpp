/*
 * Runs one thread with an event loop, on which the ports are made, served by a timer and
 * destroyed. Other threads reach it only by posting actions, and exchange sound with it through
 * pipes. Opening a device therefore returns a pipe at once, before the device itself is open.
 */
#include "platform/media/sound/SystemSound.h"

#include "platform/media/sound/SoundPorts.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaDevices>
#include <QTimer>

namespace parlobox::media {

namespace {
constexpr Milliseconds LISTING_LIMIT = 3s;
constexpr Milliseconds SERVE_INTERVAL = 10ms;
/// While no port has a device, as on a machine without a sound server, there is nothing to move: the ports only try
/// to open theirs now and then, and waking a hundred times a second would be wasted.
constexpr Milliseconds WAITING_INTERVAL = 250ms;
constexpr Milliseconds SPEAKER_BACKLOG = 100ms;
constexpr Milliseconds MICROPHONE_BACKLOG = 1s;
} // namespace

struct SystemSound::Loop {
    Loop() {
        timer.setTimerType(Qt::PreciseTimer);
        timer.callOnTimeout([this] { serve(); });
    }

    void add(std::unique_ptr<SoundPort> port) {
        ports.push_back(std::move(port));
        // Also brings a timer that had slowed down for waiting ports back to the short interval,
        // so a new port is served soon.
        timer.start(SERVE_INTERVAL);
    }

    void serve() {
        bool isOpen = false;
        // Serving happens inside the predicate, which runs exactly once for each port. One open
        // port is enough to keep the short interval for all.
        std::erase_if(ports, [&](const auto& port) {
            const SoundPort::State state = port->serve();
            isOpen |= state == SoundPort::State::Open;
            return state == SoundPort::State::Closed;
        });
        if (ports.empty())
            timer.stop();
        else if (const Milliseconds interval = isOpen ? SERVE_INTERVAL : WAITING_INTERVAL;
                 timer.intervalAsDuration() != interval)
            timer.setInterval(interval);
    }

    QEventLoop events;
    Mailbox mailbox;
    QTimer timer;
    // Declared last and so destroyed first, while the timer and the event loop still exist.
    std::vector<std::unique_ptr<SoundPort>> ports;
};

SystemSound& SystemSound::instance() {
    // A plain pointer, so that nothing is destroyed at static destruction: the post routine does
    // it when the application object goes. After that, instance() must not be used.
    static SystemSound* const sound = [] {
        // Its thread must end while there still is an application.
        qAddPostRoutine([] { delete &instance(); });
        return new SystemSound;
    }();
    return *sound;
}

SystemSound::SystemSound() {
    std::promise<Loop*> started;
    auto loop = started.get_future();
    m_thread = std::thread([started = std::move(started)]() mutable {
        // Built on the new thread, as its Qt objects belong to the thread that creates them. It
        // lives on that thread's stack until exec() returns.
        Loop running;
        started.set_value(&running);
        running.events.exec();
    });
    // Waits until the loop exists, so post() can rely on `m_loop` from here on.
    m_loop = loop.get();
}

SystemSound::~SystemSound() {
    post([this] { m_loop->events.quit(); });
    // Returns only after the loop has destroyed its ports, and with them their devices, on their
    // own thread.
    m_thread.join();
}

void SystemSound::post(std::function<void()> action) {
    m_loop->mailbox.post(m_ticket, std::move(action));
}

std::optional<std::vector<DeviceInfo>> SystemSound::microphones() {
    // An earlier request that is still unanswered fails this call at once, instead of holding up
    // the caller for another three seconds.
    const bool isStillFrozen = m_listing.valid() && m_listing.wait_for(0s) != std::future_status::ready;
    if (isStillFrozen)
        return std::nullopt;

    // Shared because std::function needs a callable that can be copied, which a packaged task
    // cannot. It also lets the task outlive a call that gave up waiting.
    const auto listing = std::make_shared<std::packaged_task<std::vector<DeviceInfo>()>>([] {
        std::vector<DeviceInfo> devices;
        for (const QAudioDevice& device : QMediaDevices::audioInputs())
            devices.push_back({device.id(), device.description(), device.isDefault()});
        return devices;
    });
    m_listing = listing->get_future();
    post([listing] { (*listing)(); });
    // get() leaves the future invalid, so the next call starts afresh. After a timeout it stays
    // valid and marks the request as pending.
    return m_listing.wait_for(LISTING_LIMIT) == std::future_status::ready ? std::optional(m_listing.get())
                                                                          : std::nullopt;
}

std::shared_ptr<SoundPipe> SystemSound::openSpeaker() {
    auto pipe = std::make_shared<SoundPipe>(SPEAKER_BACKLOG);
    // The action holds the pipe until it has run, and from then on the port has only a weak
    // reference.
    post([this, pipe] { m_loop->add(makeSpeakerPort(pipe)); });
    return pipe;
}

std::shared_ptr<MicrophonePipe> SystemSound::openMicrophone(const QByteArray& id) {
    auto pipe = std::make_shared<MicrophonePipe>(MICROPHONE_BACKLOG);
    post([this, pipe, id] { m_loop->add(makeMicrophonePort(pipe, id)); });
    return pipe;
}

} // namespace parlobox::media
