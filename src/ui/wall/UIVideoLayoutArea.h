#pragma once

#include "ui/wall/WallContext.h"

#include <QWidget>

#include <vector>

namespace parlobox {

class UIVideoListItem;
class WallArea;

/// The cells of the grid on show. They are made when a grid first needs them, and placed by arithmetic alone.
class UIVideoLayout : public QWidget {
    Q_OBJECT

public:
    UIVideoLayout(const WallContext& context, WallArea& area, const QColor& backdrop, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent*) override { arrange(); }

private:
    void arrange();
    UIVideoListItem* makeCell(int slot);

    const WallContext m_context;
    WallArea& m_area;
    QColor m_backdrop;
    std::vector<UIVideoListItem*> m_cells;
};

/// One of the two walls: its grid, or the monitoring page in place of it.
class UIVideoLayoutArea : public QWidget {
    Q_OBJECT

public:
    /// `backdrop` is the colour of what the wall lies on.
    UIVideoLayoutArea(const WallContext& context, WallArea& area, const QColor& backdrop, QWidget* parent = nullptr);
};

/// The room's page for the Venue mode.
class UIVideos : public UIVideoLayoutArea {
    Q_OBJECT

public:
    explicit UIVideos(const WallContext& context, QWidget* parent = nullptr);
};

} // namespace parlobox
