#pragma once

#include "platform/amf/Value.h"

namespace parlobox {

struct Core;

/// Writes what the features share of a room snapshot into the model.
void applySnapshot(Core& core, const Value& snapshot);

/// The minutes that a snapshot or a join gives the meeting; 0 when it gives none.
double endRoomTimingOf(const Value& message);

} // namespace parlobox
