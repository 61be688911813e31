/*
 * Stacks the video box above the member list and works out the column's width and how the two
 * share its height. Whether the column is open, whether the list is wanted and the room mode
 * together decide what shows, through small queries that the constructor's binding and the bars
 * both use. Opening, closing and toggling merely set flags, and the binding then applies
 * visibility, width and height.
 */
#include "ui/room/UIRight.h"

#include "client/Client.h"
#include "client/core/Core.h"
#include "client/wall/Wall.h"
#include "ui/room/UIUserList.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/PopupLayer.h"
#include "ui/wall/TrainTiles.h"
#include "ui/wall/UIVideoLayoutArea.h"

#include <QBoxLayout>
#include <QStackedWidget>

namespace parlobox {

namespace {

/// Narrower than this, a member's row no longer holds his name and his state.
constexpr int MINIMUM_WIDTH = 260;
constexpr int VENUE_WIDTH = 300;
/// The heading and two rows.
constexpr int MINIMUM_MEMBERS_HEIGHT = 130;
/// The height of the video for each pixel of the column's width.
constexpr double TRAIN_SHAPE = 1.1;
constexpr double DISCUSS_SHAPE = 1.0;

} // namespace

// The initialisers depend on the declaration order: makeVideoBox already binds to m_model, and
// m_content takes both finished boxes.
UIRight::UIRight(Client& client, PopupLayer& popups)
    : m_model(client.core.model),
      m_members(new UIUserList(client.core, popups.toolTips())),
      m_videoBox(makeVideoBox(client)),
      m_content(column({m_videoBox, m_members}, theme::SPACE_TINY)) {
    setSurface(*this, Surface::Bar);
    m_content->setContentsMargins(theme::SPACE_SMALL, theme::SPACE_TINY, theme::SPACE_SMALL, theme::SPACE_SMALL);
    setLayout(row({makeDivider(Qt::Vertical), {m_content, 1}}, 0));

    // The Venue wall starts with the whole room to itself.
    observe(this, [this] { return hasVideo(); }, [this](bool hasVideo) { m_members->userListFlag = hasVideo; });
    bindTo(this, [this] {
        m_videoBox->setVisible(hasVideo());
        m_members->setVisible(showsMembers());
        setFixedWidth(rightWidth());
        shareHeight();
    });
}

bool UIRight::hasVideo() const {
    return m_model.room().roomMode() != ROOM_MODE_2;
}

bool UIRight::offersMembers() const {
    return m_model.live.currentRoom() && m_model.config.hideUserList != 1;
}

bool UIRight::showsMembers() const {
    return m_isOpen() && m_members->userListFlag() && offersMembers();
}

bool UIRight::isShown() const {
    // Open is not enough without video: with the list hidden as well, the column would be an empty
    // strip.
    return m_isOpen() && (hasVideo() || showsMembers());
}

void UIRight::setRightWidth(int width) {
    // The number is not stored; rightWidth works the width out afresh from the metrics.
    m_isOpen = width == 0;
}

int UIRight::rightWidth() const {
    if (!m_isOpen())
        return 0;
    // A metric of 240 is raised to 260. One of 340 stays 340 beside video and is cut to 300
    // without it.
    const int width = std::max(MINIMUM_WIDTH, toInt(m_model.metrics.rightWidth()));
    return hasVideo() ? width : std::min(width, VENUE_WIDTH);
}

void UIRight::toggleMembers() {
    // Negates what is visible, not the flag. In a closed column whose flag is still true,
    // showsMembers is false, so the click sets the flag to true and opens the list; negating the
    // flag would open the column without it.
    m_members->userListFlag = !showsMembers();
    m_isOpen = true;
}

QWidget* UIRight::makeVideoBox(Client& client) {
    const WallContext context{client.core, client.streams, client.wall};
    auto* modeStack = new QStackedWidget;
    // With its hints ignored, the video gets its height from the stretch factors of shareHeight.
    modeStack->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    modeStack->addWidget(new TrainTiles(context, theme::SURFACE));
    modeStack->addWidget(new UIVideoLayoutArea(context, client.wall.uiVideoLayoutArea, theme::SURFACE));
    // The comparison doubles as the index: false is page 0, the Train tiles, and true is page 1,
    // the Discuss wall.
    bindTo(modeStack, [this, modeStack] { modeStack->setCurrentIndex(m_model.room().roomMode() == ROOM_MODE_1); });
    return makePanel(Surface::None, column({makeVideoHeader(client), {modeStack, 1}}, theme::SPACE_TINY));
}

QLayout* UIRight::makeVideoHeader(Client& client) {
    const Lang& lang = client.core.lang;
    auto* audioOnly = new Badge(
        [this, &lang] { return m_model.live.cbBandwidthMode() ? lang.getString("UIRight_AudioOnly") : QString(); },
        Badge::Accent);
    auto* imgHide = new IconButton(EmbedUtil::BTN_HIDE_VIDEO, {lang, "UIRight_HideVideo"});
    imgHide->setFocusPolicy(Qt::TabFocus);
    imgHide->sized(UIButton::Small)->onClick([this] {
        m_model.view.minVideoFlag = true;
        m_isOpen = false;
    });
    return row({Gap{theme::SPACE_TINY},
                new Label({lang, "UIRight_Video"}, Label::Strong),
                {audioOnly, Qt::AlignVCenter},
                Stretch{},
                imgHide});
}

// Gives the video a height in proportion to the width, but keeps MINIMUM_MEMBERS_HEIGHT for the
// list. In a column 500 high, a wanted 400 is cut to 370, which leaves 130. A column lower than
// 130 would give a negative number, so both factors stop at 1. It runs again on each resize, as
// both measures may have changed.
void UIRight::shareHeight() {
    const double shape = m_model.room().roomMode() == ROOM_MODE_1 ? DISCUSS_SHAPE : TRAIN_SHAPE;
    const int wanted = theme::CONTROL_HEIGHT + toInt(width() * shape);
    const int videoHeight = std::max(1, std::min(wanted, height() - MINIMUM_MEMBERS_HEIGHT));
    m_content->setStretchFactor(m_videoBox, videoHeight);
    m_content->setStretchFactor(m_members, std::max(1, height() - videoHeight));
}

} // namespace parlobox
