#pragma once

namespace parlobox::media {

/// FFmpeg's libraries pull in a hundred others, which would add a fifth to the time until the first screen. They are
/// opened on first use instead; this opens them on a thread of their own beforehand, so that the first stream does
/// not wait for them either.
void loadAvLibrariesInBackground();

} // namespace parlobox::media
