/*
 * Sets up one client's mailbox, presenter, worker pool, mixer and two device lists, and answers
 * questions about cameras and microphones by asking those lists. The lists get functions that list
 * and make devices, of the system or generated, together with the options that choose between
 * them. Cameras are made with the worker pool at hand, so the pool has to exist before the lists
 * do.
 */
#include "platform/media/MediaEngine.h"

#include "platform/media/Camera.h"
#include "platform/media/Microphone.h"
#include "platform/media/capture/DeviceList.h"
#include "platform/media/capture/GeneratedDevices.h"
#include "platform/media/capture/SystemDevices.h"
#include "platform/media/picture/Presenter.h"
#include "platform/media/sound/Mixer.h"
#include "platform/media/threads/WorkerPool.h"

#include <functional>

namespace parlobox {

using namespace media;

struct MediaEngine::Devices {
    // The pool is bound through std::ref because bind_front would otherwise try to copy it.
    Devices(MediaEngine& engine, const MediaOptions& options)
        : cameras(engine, options.cameras, options.useSystemDevices,
                  {listSystemCameras, std::bind_front(makeSystemCamera, std::ref(engine.pool())),
                   std::bind_front(makeGeneratedCamera, std::ref(engine.pool()))}),
          microphones(engine, options.microphones, options.useSystemDevices,
                      {listSystemMicrophones, makeSystemMicrophone, makeGeneratedMicrophone}) {}

    DeviceList<Camera, CameraDriver> cameras;
    DeviceList<Microphone, MicrophoneDriver> microphones;
};

MediaEngine::MediaEngine(const MediaOptions& options)
    : m_mailbox(std::make_unique<Mailbox>()),
      m_presenter(std::make_unique<Presenter>(*m_mailbox)),
      m_pool(std::make_unique<WorkerPool>()),
      m_mixer(std::make_unique<Mixer>(options.useSystemDevices)),
      m_devices(std::make_unique<Devices>(*this, options)) {}

// Members go in reverse order, so the devices are destroyed while the mixer, pool and mailbox
// still exist.
MediaEngine::~MediaEngine() = default;

QStringList MediaEngine::cameraNames() {
    return m_devices->cameras.names();
}

Camera* MediaEngine::camera(int index) {
    return m_devices->cameras.at(index);
}

QStringList MediaEngine::microphoneNames() {
    return m_devices->microphones.names();
}

Microphone* MediaEngine::microphone(int index) {
    return m_devices->microphones.at(index);
}

bool MediaEngine::isCapturing() const {
    return m_devices->cameras.isCapturing() || m_devices->microphones.isCapturing();
}

} // namespace parlobox
