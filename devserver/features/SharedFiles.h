#pragma once

#include "platform/amf/Value.h"

#include <map>

namespace parlobox::devserver {

/// A room's state: `room.state<SharedFiles>()`.
struct SharedFiles {
    /// The registered records, by their id.
    std::map<QString, Object> records;
    /// What the player shows; null when it is empty. Clients drop it on their own when a screen or a handwriting
    /// board is shared and on a change to the Venue mode, so the sharing and the mode change clear it here too.
    Value current = nullptr;
};

} // namespace parlobox::devserver
