#pragma once

#include <vector>

namespace parlobox {

/// One family of events that the front controller knows.
struct CommandRow {
    enum class Direction {
        Out, ///< Sent to the room as it is.
        In,  ///< Comes from the room; a feature handles it.
        Both,
        Local ///< A feature supplies the command; nothing goes to the room.
    };

    const char* command;
    Direction direction;
    /// As the sender names them; an incoming message is handled under its "HandlerEvent" twin.
    std::vector<const char*> types;
};

const std::vector<CommandRow>& commandTable();

} // namespace parlobox
