#pragma once

#include <QByteArray>

namespace parlobox::bench {

/// Joins every `frames` sound tags of an FLV file into one, as a client's encoder packs Nellymoser frames; ffmpeg's
/// muxer writes a tag for each frame. The other tags stay as they are. Null if the file is damaged.
QByteArray packSoundFrames(const QByteArray& flv, int frames);

} // namespace parlobox::bench
