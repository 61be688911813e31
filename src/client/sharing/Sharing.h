#pragma once

#include "client/sharing/Handwrite.h"
#include "client/sharing/SharedStreamViews.h"
#include "client/sharing/SharingEvents.h"

namespace parlobox {

class Library;
class Streams;
class Wall;

/// Shared screens and handwriting boards: the room's messages about them and the views that play them. Other
/// clients of the service share and publish; this one only shows.
class Sharing : public QObject {
    Q_OBJECT

public:
    Sharing(Core& core, Library& library, Streams& streams, Wall& wall);

    ShareScreenView uiShareScreen;
    Handwrite uiHandwrite;

    /// The share that the snapshot named, once the room is built.
    void reInit();
    /// Takes the shared streams up again, once the play-video connection is back.
    void replayAfterReconnect();

    // The share scales: the whole screen fitted in, the area filled, or pixel for pixel.
    static constexpr double SCALE_FIT = -1;
    static constexpr double SCALE_FILL = -2;
    static constexpr double SCALE_ACTUAL = 1;
    /// The share-scale menu's choice, for everyone while this client mirrors.
    void setSSScale(double scale);
    /// Any value but those two fits the screen in.
    double scale() const;

private:
    void onScreenCap(const Value& message);
    void screenOfOther(const UserPtr& sharer, bool open);
    void screenOfSelf(const UserPtr& sharer, bool open);
    void onHandwrite(const HandwriteEvent& message);
    /// The cameras go back to the rules that a share no longer overrides.
    void replayCameras();
    void republishIfNeeded();

    Core& m_core;
    Streams& m_streams;
    Wall& m_wall;
};

} // namespace parlobox
