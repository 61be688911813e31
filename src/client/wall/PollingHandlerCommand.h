#pragma once

#include "client/core/User.h"

namespace parlobox {

struct Core;
class Streams;
class Wall;
class WallArea;

/// Applies the start, the steps and the end of the rotation, on every client.
class PollingHandlerCommand {
public:
    PollingHandlerCommand(Core& core, Streams& streams, Wall& wall);

private:
    void start(const Value& message);
    void rotate(const Value& message);
    void end(const Value& message);
    void removeAllBut(WallArea& area, const Users& next);
    void fillFreeSlots(WallArea& area, const Users& next);

    Core& m_core;
    Streams& m_streams;
    Wall& m_wall;
};

} // namespace parlobox
