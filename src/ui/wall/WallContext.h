#pragma once

namespace parlobox {

struct Core;
class Streams;
class Wall;

/// The parts of a client that the wall's widgets show and act on.
struct WallContext {
    Core& core;
    Streams& streams;
    Wall& wall;
};

} // namespace parlobox
