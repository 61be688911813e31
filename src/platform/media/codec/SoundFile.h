#pragma once

#include "platform/media/sound/Samples.h"

#include <QByteArrayView>

namespace parlobox::media {

/// The sound of a WAV or MP3 file, cut off after `limit`; empty for anything else.
Samples decodeSoundFile(QByteArrayView file, Milliseconds limit);

} // namespace parlobox::media
