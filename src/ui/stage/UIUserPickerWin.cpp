/*
 * Lets someone pick users from a list that the UserPicker owns, in one window for all room modes.
 * The mode selects the texts, the status under an item and whether a count is shown. Clicks go to
 * the picker by index, and its signals bring changes of the list back to the tiles, which have to
 * be updated in step with it. Opening and closing are tied both ways: the window follows isOpen(),
 * and closing the window closes the picker.
 */
#include "ui/stage/UIUserPickerWin.h"

#include "client/core/Core.h"
#include "client/stage/UserPicker.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/wall/PollingItems.h"

#include <QStackedLayout>

namespace parlobox {

namespace {

constexpr QSize DESIGN_SIZE(760, 560);

/// The texts of each mode's screen.
struct Screen {
    // Language keys, which the callers look up at the time of showing.
    const char* title;
    const char* hint;
};

constexpr Screen TRAIN{"UIUserOneListWin_Title", "UIUserOneListWin_Hint"};
constexpr Screen DISCUSS{"UIUserListWin_Title", "UIUserListWin_Hint"};
constexpr Screen VENUE{"UIUsersListWin_Title", "UIUsersListWin_Hint"};

// A mode other than ROOM_MODE_1 and ROOM_MODE_2 gets the TRAIN texts. The result refers to a
// constant, so it stays valid.
const Screen& screenOf(double roomMode) {
    if (roomMode == ROOM_MODE_2)
        return VENUE;
    return roomMode == ROOM_MODE_1 ? DISCUSS : TRAIN;
}

} // namespace

UIUserPickerWin::UIUserPickerWin(PopupLayer& layer, Core& core, UserPicker& picker)
    : PopupWindow(layer, {}), m_core(core), m_picker(picker) {
    setObjectName("UIUserPickerWin");
    // Title and hint are functions, not fixed texts, because the window is kept while the room
    // mode may change.
    setTitle([this] { return m_core.lang.getString(screenOf(m_picker.roomMode()).title); });
    auto* hint = (new Label([this] { return m_core.lang.getString(screenOf(m_picker.roomMode()).hint); }, Label::Muted))
                     ->wrapped();

    auto* items = new PollingItems({picker.items(), [&picker](int index) { picker.pick(index); },
                                    [this](const PollingItem& item) { return statusOf(item); }},
                                   [this] { return m_core.lang.getString(screenOf(m_picker.roomMode()).title); });
    items->setObjectName("userWinTile");
    auto* empty = new Placeholder("people", {core.lang, "UIUserListWin_Empty"}, {core.lang, "UIUserListWin_EmptyHint"});
    auto* body = new QWidget;
    auto* stack = new QStackedLayout(body);
    stack->addWidget(items);
    stack->addWidget(empty);
    const auto showItems = [stack, items, empty, &picker] {
        // The two pages have different pointer types, and the cast gives the conditional a common
        // one.
        stack->setCurrentWidget(picker.items().empty() ? static_cast<QWidget*>(empty) : items);
    };
    // The tiles are updated first and the page chosen after that, so the list never comes into
    // view with old tiles. With items as the context, these connections end when it is destroyed.
    connect(&picker, &UserPicker::itemsReset, items, [items, showItems] {
        items->resetItems();
        showItems();
    });
    connect(&picker, &UserPicker::itemAdded, items, [items, showItems] {
        items->addItem();
        showItems();
    });
    // A removal comes as two signals, one on either side of it. The page is chosen on the second,
    // when an emptied list can be seen as empty.
    connect(&picker, &UserPicker::itemRemoving, items, &PollingItems::removingItem);
    connect(&picker, &UserPicker::itemRemoved, items, [items, showItems] {
        items->removedItem();
        showItems();
    });
    connect(&picker, &UserPicker::itemsChanged, items, &PollingItems::refreshItems);
    // The picker may already hold users when the window is made, and no signal would tell of
    // those.
    showItems();

    QLayout* heading = row({{hint, 1}, makeCount()}, theme::SPACE, theme::SPACE_TINY);
    setBody(column({heading, {body, 1}}), theme::SPACE_LARGE - theme::SPACE_TINY);

    // Tells the picker when the window is closed from its own side, so that isOpen() does not stay
    // true for a hidden window.
    connect(this, &Popup::closed, &picker, [&picker] { picker.close(); });
    bindTo(this, [this, &metrics = core.model.metrics] {
        setPreferredSize(toInt(metrics.getValue(DESIGN_SIZE.width())), toInt(metrics.getValue(DESIGN_SIZE.height())));
    });
    observe(this, [&picker] { return picker.isOpen(); }, [this](bool open) { setVisible(open); });
    // Opening it again while it is open brings it to the front.
    connect(&picker, &UserPicker::shown, this, [this] { setVisible(true); });
}

// Makes the label that sets the number of marked users against the limit. It is hidden in
// ROOM_MODE_0.
QWidget* UIUserPickerWin::makeCount() {
    auto* count = new Label({}, Label::Muted);
    const auto showCount = [this, count] {
        const bool train = m_picker.roomMode() == ROOM_MODE_0;
        count->setVisible(!train);
        if (!train)
            count->setText(m_core.lang.getStrings("UIUserListWin_Marked", m_picker.markedCount(), m_picker.limit()));
    };
    // The binding covers the values it tracks; the signals below cover changes to the list and its
    // marks.
    bindTo(count, showCount);
    for (const auto signal : {&UserPicker::itemsReset, &UserPicker::itemAdded, &UserPicker::itemRemoved})
        connect(&m_picker, signal, count, showCount);
    connect(&m_picker, &UserPicker::itemsChanged, count, showCount);
    return count;
}

// In ROOM_MODE_0 the selected user reads as speaking and one whose onMic() is 1 as queued.
// Selection is tested first, so a user for whom both hold reads as speaking. Other cases get the
// status that PollingItems gives.
QString UIUserPickerWin::statusOf(const PollingItem& item) const {
    if (m_picker.roomMode() != ROOM_MODE_0)
        return PollingItems::statusOf(m_core, item);
    if (item.selectFlag)
        return m_core.lang.getString("UIUserOneListWin_Speaking");
    if (item.user->onMic() == 1)
        return m_core.lang.getString("UIUserOneListWin_Queued");
    return PollingItems::statusOf(m_core, item);
}

} // namespace parlobox
