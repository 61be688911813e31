#pragma once

#include "ui/wall/UITile.h"

#include <QImage>

namespace parlobox {

class FullScreenUtil;
class TrainTile;

/// The host's or the speaker's tile of the Train mode.
class UIVideo final : public UITile {
    Q_OBJECT

public:
    UIVideo(const WallContext& context, TrainTile& tile, QWidget* parent = nullptr);

    /// For the tile in the small place.
    void setHideButton(bool isHideButton);
    /// The address of a picture that stands in for an absent user.
    void setVideoAdImage(const QString& url);
    void fullScreen(FullScreenUtil& util);

protected:
    Buttons makeButtons() override;
    void paintPlaceholder(QPainter& painter) override;

private:
    TrainTile& m_tile;
    bool m_isHideButton = false;
    QString m_videoAdImage;
    QImage m_adPicture;
};

} // namespace parlobox
