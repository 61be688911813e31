/*
 * Places the host's video in a single grid cell and the user's own picture over its lower right
 * corner. One view flag decides whether that picture or a button to bring it back is visible, and
 * each of the two buttons sets the flag the other way. The geometry is worked out by hand, on
 * every resize and when the tile setting changes.
 */
#include "ui/wall/UIMonitoringVideoLayout.h"

#include "client/core/Core.h"
#include "client/wall/WallArea.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/wall/UITile.h"

namespace parlobox {

namespace {

constexpr int SELF_WIDTH_LEAST = 120;
constexpr int SELF_WIDTH_MOST = 240;

class UIMonitoringVideo final : public UITile {
public:
    UIMonitoringVideo(const WallContext& context, Tile& tile, QWidget* parent) : UITile(context, tile, parent) {
        // A virtual call made while the base constructor runs would not reach makeButtons below;
        // from this body it does.
        followTile();
    }

protected:
    // The own picture offers nothing but hiding itself; the host's gets the local toggles and the
    // remote microphone.
    Buttons makeButtons() override {
        if (showsSelf())
            return {makeHideButton()};
        Buttons buttons = localToggles();
        addRemoteMicrophone(buttons);
        return buttons;
    }

private:
    UIButton* makeHideButton() {
        Core& core = m_context.core;
        auto* button =
            new IconButton(EmbedUtil::BTN_HIDE_VIDEO, {core.lang, "UIMonitoringVideo_HideSelf"}, UIButton::Overlay);
        button->setObjectName("imgHide");
        // The flag is true while the own picture is shown, whatever its name suggests, so hiding
        // means false.
        return button->onClick([&core] { core.model.view.minSelfVideoFlag = false; });
    }
};

UIButton* makeRestoreButton(Core& core, QWidget* parent) {
    auto* button = new IconButton("person-video", {core.lang, "UIMonitoringVideo_ShowSelf"}, UIButton::Overlay, parent);
    button->setObjectName("imgShow");
    return button->onClick([&core] { core.model.view.minSelfVideoFlag = true; });
}

} // namespace

UIMonitoringVideoLayout::UIMonitoringVideoLayout(const WallContext& context, WallArea& area, const QColor& backdrop,
                                                 QWidget* parent)
    : QWidget(parent),
      m_context(context),
      m_area(area),
      m_hostVideoView(new UIMonitoringVideo(context, area.hostVideoView, this)),
      m_selfVideoView(new UIMonitoringVideo(context, area.selfVideoView, this)),
      m_imgHide(makeRestoreButton(context.core, this)) {
    m_hostVideoView->setObjectName("hostVideoView");
    m_hostVideoView->setEmptyState("person-video3", {context.core.lang, "UIVideo_NoHost"});
    m_hostVideoView->setCorners(theme::RADIUS, backdrop);
    m_selfVideoView->setObjectName("selfVideoView");
    // It lies on video, where no one colour could round its corners.
    m_selfVideoView->setCorners(0, backdrop);
    observe(this, context.core.model.view.minSelfVideoFlag, [this](bool shown) {
        m_selfVideoView->setVisible(shown);
        m_imgHide->setVisible(!shown);
    });
    observe(this, context.core.model.live.videosTile, [this](int) { arrange(); });
}

void UIMonitoringVideoLayout::arrange() {
    // Without an area there is nothing to divide into cells; the next resize calls this again.
    if (size().isEmpty())
        return;
    const bool fill = !m_area.kind.fillsRoom || m_context.core.model.live.videosTile() == 1;
    const Grid& single = venueGrids().front();
    const QRect host = cellRects(single, size(), venueUnit(single, size(), fill), 0).front();
    m_hostVideoView->setGeometry(host);

    // A quarter of the host's width, kept within limits, at 4 to 3: a host 800 wide gives 200 x
    // 150, one of 400 gives 120 x 90 and one of 1200 gives 240 x 180.
    const int selfWidth = std::clamp(host.width() / 4, SELF_WIDTH_LEAST, SELF_WIDTH_MOST);
    m_selfVideoView->resize(selfWidth, selfWidth * 3 / 4);
    // The button needs its final size before the move below, which aligns lower right corners.
    m_imgHide->adjustSize();
    const QPoint corner = host.bottomRight() - QPoint(theme::SPACE_SMALL, theme::SPACE_SMALL);
    // Both corners name the last pixel inside their rectangle, so the subtraction is exact and
    // needs no correction by one.
    for (QWidget* widget : {static_cast<QWidget*>(m_selfVideoView), m_imgHide})
        widget->move(corner - widget->rect().bottomRight());
}

} // namespace parlobox
