#pragma once

#include "ui/wall/UITile.h"

namespace parlobox {

class WallCell;

/// A cell of either wall.
class UIVideoListItem final : public UITile {
    Q_OBJECT

public:
    UIVideoListItem(const WallContext& context, WallCell& cell, QWidget* parent = nullptr);

protected:
    Buttons makeButtons() override;
    QStringList signs() const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    WallCell& m_cell;
};

} // namespace parlobox
