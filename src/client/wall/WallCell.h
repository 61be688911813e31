#pragma once

#include "client/streams/CloneVideo.h"
#include "client/wall/Tile.h"

namespace parlobox {

class WallArea;

/// One slot of a wall. While it shows a further camera of the own user, it also publishes that camera.
class WallCell : public Tile {
public:
    WallCell(const TileServices& services, WallArea& area);

    /// Flipped by a click; keeps the controls on show where there is no pointer to hover with.
    Observable<bool> showFlag;

    void playVideo(bool first = false) override;
    void doubleClickVideo() override;

private:
    void replayElsewhere(const Text& userID) override;
    void followClone();

    WallArea& m_area;
    CloneVideo m_outStream;
};

} // namespace parlobox
