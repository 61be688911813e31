/*
 * Stacks the host's and the speaker's video tiles in one column, the upper one larger. The live
 * model's switch flag decides which is on top. A vertical swipe is only reported to the wall, and
 * the tiles change places when that flag changes.
 */
#include "ui/wall/TrainTiles.h"

#include "client/core/Core.h"
#include "client/wall/Wall.h"
#include "ui/toolkit/Layouts.h"
#include "ui/wall/UIVideo.h"

#include <QMouseEvent>

namespace parlobox {

namespace {

constexpr int SWIPE_DISTANCE = 40;
constexpr int LARGE_SHARE = 3;
constexpr int SMALL_SHARE = 2;

} // namespace

TrainTiles::TrainTiles(const WallContext& context, const QColor& backdrop, QWidget* parent)
    : QWidget(parent),
      serverVideoView(new UIVideo(context, context.wall.serverVideoView, this)),
      micVideoView(new UIVideo(context, context.wall.micVideoView, this)),
      m_context(context),
      m_column(column({})) {
    setLayout(m_column);
    serverVideoView->setObjectName("serverVideoView");
    serverVideoView->setEmptyState("person-video3", {context.core.lang, "UIVideo_NoHost"});
    serverVideoView->setCorners(theme::RADIUS, backdrop);
    micVideoView->setObjectName("micVideoView");
    micVideoView->setEmptyState("mic", {context.core.lang, "UIVideo_NoSpeaker"});
    micVideoView->setCorners(theme::RADIUS, backdrop);
    observe(this, context.core.model.live.switchVideoFlag, [this](bool swapped) {
        arrange(swapped ? micVideoView : serverVideoView, swapped ? serverVideoView : micVideoView);
    });
}

// Both tiles are taken out and added again, the large one first, because the order of adding is
// the order from top to bottom. The stretch factors divide the height about 3 to 2, so 500 pixels
// give roughly 300 and 200.
void TrainTiles::arrange(UIVideo* maxVideo, UIVideo* minVideo) {
    for (UIVideo* tile : {maxVideo, minVideo}) {
        m_column->removeWidget(tile);
        m_column->addWidget(tile, tile == maxVideo ? LARGE_SHARE : SMALL_SHARE);
        tile->setHideButton(tile == minVideo);
    }
}

void TrainTiles::showEvent(QShowEvent*) {
    // Each room may bring its own picture.
    const Configuration& config = m_context.core.model.config;
    serverVideoView->setVideoAdImage(config.serverVideoAdImage);
    micVideoView->setVideoAdImage(config.micVideoAdImage);
}

void TrainTiles::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressedAt = event->pos();
}

void TrainTiles::mouseReleaseEvent(QMouseEvent* event) {
    // The press point is used up here. A release without a recorded press counts as no travel and
    // stays below the swipe distance.
    const QPoint travel = event->pos() - std::exchange(m_pressedAt, {}).value_or(event->pos());
    // The movement must be long enough and at least as tall as it is wide: (30, -50) is a swipe
    // with -1, while (60, 50) is none.
    if (std::abs(travel.y()) >= std::max(SWIPE_DISTANCE, std::abs(travel.x())))
        m_context.wall.onSwipe(travel.y() < 0 ? -1 : 1);
}

} // namespace parlobox
