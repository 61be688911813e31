#pragma once

#include <QPixmap>
#include <QString>

namespace parlobox {

/// The name and the microphone in a tile's corner.
struct NamePlate {
    QString name;
    bool muted = false;
    /// 0 to 100.
    int level = 0;

    bool operator==(const NamePlate&) const = default;

    /// No wider than `room`; a long name ends in an ellipsis. A tile keeps the result from frame to frame.
    QPixmap render(int room, bool compact, qreal scale) const;
};

} // namespace parlobox
