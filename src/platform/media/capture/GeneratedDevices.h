#pragma once

#include "platform/media/capture/Drivers.h"

#include <QString>

// The stand-ins for devices that MediaOptions can name.

namespace parlobox::media {

class WorkerPool;

/// Both are null for a file that cannot be read.
std::unique_ptr<CameraDriver> makeGeneratedCamera(WorkerPool& pool, const QString& source);
std::unique_ptr<MicrophoneDriver> makeGeneratedMicrophone(const QString& source);

/// What such a device is called in the lists.
QString generatedDeviceName(const QString& source);

} // namespace parlobox::media
