#pragma once

#include "ui/wall/WallContext.h"

#include <QWidget>

#include <optional>

class QBoxLayout;

namespace parlobox {

class UIVideo;

/// The Train mode's page of the right column: a large tile above a small one. A vertical swipe swaps them.
class TrainTiles : public QWidget {
    Q_OBJECT

public:
    /// `backdrop` is the colour of what the tiles lie on.
    TrainTiles(const WallContext& context, const QColor& backdrop, QWidget* parent = nullptr);

    UIVideo* const serverVideoView;
    UIVideo* const micVideoView;

protected:
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void arrange(UIVideo* maxVideo, UIVideo* minVideo);

    const WallContext m_context;
    QBoxLayout* m_column;
    std::optional<QPoint> m_pressedAt;
};

} // namespace parlobox
