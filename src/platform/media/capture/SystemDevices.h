#pragma once

#include "platform/media/capture/Drivers.h"
#include "platform/media/sound/SystemSound.h"

// The machine's own cameras and microphones, through Qt Multimedia.

namespace parlobox::media {

class WorkerPool;

std::vector<DeviceInfo> listSystemCameras();
std::unique_ptr<CameraDriver> makeSystemCamera(WorkerPool& pool, const QByteArray& id);

std::vector<DeviceInfo> listSystemMicrophones();
std::unique_ptr<MicrophoneDriver> makeSystemMicrophone(const QByteArray& id);

} // namespace parlobox::media
