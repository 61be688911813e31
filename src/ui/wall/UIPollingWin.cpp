/*
 * Puts together the polling window: a hint, a count of selected users, the tiles, and buttons for
 * selecting, for the polling length and for starting or stopping. It keeps hardly any state of its
 * own, as every action goes to the polling object and the captions are read back from it and the
 * room. Whether the window is visible follows the polling object's open state, and closing the
 * popup closes that object in turn.
 */
#include "ui/wall/UIPollingWin.h"

#include "client/core/Core.h"
#include "client/wall/Polling.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/DropMenu.h"
#include "ui/toolkit/Label.h"
#include "ui/wall/PollingItems.h"

#include <algorithm>

namespace parlobox {

namespace {

constexpr QSize DESIGN_SIZE(1200, 800);
constexpr int TOP = 20;

} // namespace

UIPollingWin::UIPollingWin(PopupLayer& layer, Core& core, Polling& polling)
    : PopupWindow(layer, {core.lang, "UIPollingWin_Title"}), m_core(core), m_polling(polling) {
    auto* hint = (new Label({core.lang, "UIPollingWin_Hint"}, Label::Muted))->elided();
    auto* selectAll = new UIButton({core.lang, "UIPollingWin_SelectAll"});
    auto* deselectAll = new UIButton({core.lang, "UIPollingWin_SelectNone"});
    selectAll->onClick([&polling] { polling.selectAll(); })->setObjectName("selectAll");
    deselectAll->onClick([&polling] { polling.deselectAll(); })->setObjectName("deselectAll");
    QLayout* heading = row({{hint, 1}, makeCount()}, theme::SPACE, theme::SPACE_TINY);
    // The tiles are painted SPACE_TINY inside their cells, so that much is taken off here to leave
    // SPACE_LARGE in all.
    setBody(column({heading, {new PollingItems(core, polling), 1}}), theme::SPACE_LARGE - theme::SPACE_TINY);
    setButtons({selectAll, deselectAll, Stretch{}, makeLenBox(), makeStartButton()});

    connect(this, &Popup::closed, this, [&polling] { polling.close(); });
    // From the first opening on, placement keeps the position the window has, so one that was
    // moved is not sent back.
    connect(this, &Popup::opened, this, [this] { m_placed = true; });
    // The design size is scaled through the metrics inside a binding, so the window's preferred
    // size follows when the scale changes.
    bindTo(this, [this, &metrics = core.model.metrics] {
        setPreferredSize(toInt(metrics.getValue(DESIGN_SIZE.width())), toInt(metrics.getValue(DESIGN_SIZE.height())));
    });
    observe(this, [&polling] { return polling.isOpen(); }, [this](bool open) { setVisible(open); });
}

// The first time it is centred near the top: 1200 wide in a parent of 1600 gives (200, 20).
QPoint UIPollingWin::placement(QSize size) const {
    return m_placed ? pos() : QPoint((parentWidget()->width() - size.width()) / 2, TOP);
}

QWidget* UIPollingWin::makeCount() {
    auto* count = new Label({}, Label::Muted);
    // The list is a plain vector that tells nobody of its changes, so the binding alone would miss
    // them and the polling signals run the count again. The removing signal is left out because
    // the item is still in the list then.
    const auto showCount = [this, count] {
        const auto& items = m_polling.pollingList();
        const int selected = int(std::ranges::count(items, true, &PollingItem::selectFlag));
        count->setText(m_core.lang.getStrings("UIPollingWin_Selected", selected, int(items.size())));
    };
    bindTo(count, showCount);
    for (const auto signal : {&Polling::itemsReset, &Polling::itemAdded, &Polling::itemRemoved})
        connect(&m_polling, signal, count, showCount);
    connect(&m_polling, &Polling::itemsChanged, count, showCount);
    return count;
}

UIButton* UIPollingWin::makeLenBox() {
    auto* lenBox = new UIButton(
        [this] { return m_core.lang.getStrings("UIPollingWin_Every", toInt(m_core.model.room().pollingLength())); });
    lenBox->setObjectName("lenBox");
    return lenBox->withIcon("stopwatch")->withChevron()->onClick([this, lenBox] { showPollingLengthMenu(lenBox); });
}

UIButton* UIPollingWin::makeStartButton() {
    // Asked afresh for the caption, the icon and each press, so the button acts on the room's
    // polling flag of that moment and not on the one it was made with.
    const auto idle = [this] { return m_core.model.room().pollingFlag() == 0; };
    auto* button = new UIButton(
        [this, idle] { return m_core.lang.getString(idle() ? "UIPollingWin_Start" : "UIPollingWin_Stop"); },
        UIButton::Primary);
    button->setObjectName("startStop");
    bindTo(button, [button, idle] { button->withIcon(idle() ? "play-fill" : "stop-fill"); });
    return button->onClick([this, idle] { idle() ? m_polling.startPolling() : m_polling.endPolling(); });
}

// Called from the menu's own choices, so the menu exists by then.
void UIPollingWin::pickPollingLength(int seconds) {
    m_polling.setPollingLength(seconds);
    // A refused pick leaves the menu open.
    m_uiPollingLengthMenu->setVisible(m_core.model.self().roomAdmin() != 1);
}

void UIPollingWin::showPollingLengthMenu(QWidget* lenBox) {
    // The menu is made at the first use and then kept. Its connections belong inside this block,
    // or every opening would add another set.
    if (!m_uiPollingLengthMenu) {
        m_uiPollingLengthMenu = new DropMenu(layer());
        m_uiPollingLengthMenu->setObjectName("UIPollingLengthMenu");
        for (const int seconds : Polling::POLLING_LENGTHS)
            m_uiPollingLengthMenu->addChoice(
                [this, seconds] { return m_core.lang.getStrings("UIPollingWin_Seconds", seconds); },
                [this, seconds] { return m_core.model.room().pollingLength() == seconds; },
                [this, seconds] { pickPollingLength(seconds); });
        connect(&m_core.notices, &Notices::closeWin, m_uiPollingLengthMenu, &QWidget::hide);
        connect(this, &Popup::closed, m_uiPollingLengthMenu, &QWidget::hide);
    }
    m_uiPollingLengthMenu->showAt(lenBox, Qt::TopEdge);
}

} // namespace parlobox
