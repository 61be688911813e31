/*
 * Builds the member list: a header with title and count above a scrolling view, whose rows come
 * from the model's live user list and are painted by a UIUserListItem. On a phone or tablet the
 * header also watches for an upward swipe. The swipe only sets userListFlag to false; hiding the
 * widget is left to whoever holds it.
 */
#include "ui/room/UIUserList.h"

#include "client/core/Core.h"
#include "ui/room/UIUserListItem.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/ScrollerUtil.h"

#include <QBoxLayout>
#include <QListView>
#include <QMouseEvent>

namespace parlobox {

namespace {

constexpr int SWIPE_DISTANCE = 40;

QListView* makeList(Core& core, ToolTips& toolTips) {
    auto* list = new QListView;
    list->setObjectName("userList");
    // Holds because the delegate's sizeHint() gives every row the same size; rows of differing
    // heights would be laid out wrongly.
    list->setUniformItemSizes(true);
    list->setModel(&core.model.live.userList);
    list->setItemDelegate(new UIUserListItem(core, toolTips, *list));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    list->setFocusPolicy(Qt::TabFocus);
    enableDragScroll(*list);
    bindAccessibleName(list, {core.lang, "UIUserList_Title"});
    return list;
}

} // namespace

UIUserList::UIUserList(Core& core, ToolTips& toolTips) : m_core(core) {
    auto* count = new Badge([&core] { return QString::number(core.model.live.userList.count()); });
    count->setObjectName("memberCount");
    auto* title = new Label({core.lang, "UIUserList_Title"}, Label::Strong);
    QWidget* header =
        makePanel(Surface::None, row({Gap{theme::SPACE_TINY}, title, {count, Qt::AlignVCenter}, Stretch{}}));
    header->setFixedHeight(theme::CONTROL_HEIGHT);
    setLayout(column({header, {makeList(core, toolTips), 1}}, 0));
    swipe(header);
}

void UIUserList::swipe(QWidget* component) {
    const QString& platform = m_core.model.currentPlatform;
    if (platform == PLATFORM_ANDROID || platform == PLATFORM_IOS)
        component->installEventFilter(this);
}

bool UIUserList::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const QPoint point = static_cast<QMouseEvent*>(event)->pos();
    // A press just stores its point. On release, a press at (50, 60) let go at (60, 15) gives a
    // travel of (10, -45): 45 upwards reaches SWIPE_DISTANCE and outweighs the 10 sideways, so the
    // list is put away.
    const QPoint travel = point - std::exchange(m_pressedAt, point);
    if (event->type() == QEvent::MouseButtonRelease && -travel.y() >= std::max(SWIPE_DISTANCE, std::abs(travel.x())))
        userListFlag = false;
    // Only whoever takes the press gets the release.
    event->accept();
    return true;
}

} // namespace parlobox
