#pragma once

#include "client/wall/Tile.h"

namespace parlobox {

/// The host's or the speaker's tile of the Train mode.
class TrainTile : public Tile {
public:
    using Tile::Tile;

    void playVideo(bool first = false) override;
    void doubleClickVideo() override;
    void openVideoWin() override {}

private:
    /// The user's own screen or board takes the place of his camera.
    bool givesWayToSharing() const;
};

} // namespace parlobox
