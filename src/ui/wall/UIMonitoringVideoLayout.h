#pragma once

#include "ui/wall/WallContext.h"

#include <QWidget>

namespace parlobox {

class UITile;
class WallArea;

/// What a wall shows to everybody but the host while he monitors the room: him, and the own picture in a corner.
class UIMonitoringVideoLayout : public QWidget {
    Q_OBJECT

public:
    UIMonitoringVideoLayout(const WallContext& context, WallArea& area, const QColor& backdrop,
                            QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent*) override { arrange(); }

private:
    void arrange();

    const WallContext m_context;
    const WallArea& m_area;
    UITile* m_hostVideoView;
    UITile* m_selfVideoView;
    QWidget* m_imgHide;
};

} // namespace parlobox
