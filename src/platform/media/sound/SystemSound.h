#pragma once

#include "platform/media/sound/SoundPipe.h"
#include "platform/system/Mailbox.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <future>
#include <optional>
#include <thread>

namespace parlobox::media {

struct DeviceInfo {
    QByteArray id;
    QString name;
    bool isDefault = false;
};

struct MicrophonePipe : SoundPipe {
    using SoundPipe::SoundPipe;
    std::atomic<bool> isRefused = false;
};

/// The thread on which all of Qt's sound devices live, where a busy window cannot starve them and a frozen sound
/// server cannot freeze the window. There is one for the process because Qt has one sound backend for the process:
/// it belongs to the first thread that touches it, and survives the server's death only if its devices are there too.
class SystemSound {
public:
    static SystemSound& instance();

    /// Nothing if the sound server does not answer in time. For the UI thread.
    std::optional<std::vector<DeviceInfo>> microphones();

    /// A device stays open, and is opened again after a failure, for as long as its pipe is held.
    std::shared_ptr<SoundPipe> openSpeaker();
    std::shared_ptr<MicrophonePipe> openMicrophone(const QByteArray& id);

private:
    struct Loop;

    SystemSound();
    ~SystemSound();
    void post(std::function<void()> action);

    const Mailbox::Ticket m_ticket = Mailbox::makeTicket();
    Loop* m_loop = nullptr;
    std::future<std::vector<DeviceInfo>> m_listing;
    std::thread m_thread;
};

} // namespace parlobox::media
