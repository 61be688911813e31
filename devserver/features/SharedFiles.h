#pragma once

#include "platform/amf/Value.h"

#include <map>

namespace parlobox::devserver {

/// A room's state: `room.state<SharedFiles>()`.
struct SharedFiles {
    /// The registered records, by their id.
    std::map<QString, Object> records;
    /// What the player shows; null when it is empty. Clients drop it on their own when a screen or a handwriting
    /// board is shared and in Venue mode, so those features clear it here.
    Value current = nullptr;
};

} // namespace parlobox::devserver
