#pragma once

#include <optional>

class QImage;

namespace parlobox {

/// The number that a "pattern" camera wrote into its picture. `tile` may show a 4:3 picture stretched, letterboxed or
/// cropped, as long as it is centred and at least some 70 pixels high.
std::optional<int> readFrameNumber(const QImage& tile);

/// How many frames `later` comes after `earlier`, allowing for the numbers starting again.
int framesBetween(int earlier, int later);

} // namespace parlobox
