#include "ui/vote/UIVoteInfoWin.h"

#include "client/core/Core.h"
#include "client/vote/Voting.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/toolkit/ScrollerUtil.h"
#include "ui/vote/PromptedInput.h"

#include <QButtonGroup>
#include <QScrollBar>

#include <utility>

namespace parlobox {

namespace {

constexpr int WIDTH = 520;
/// The list's height on a screen of the design size; a small window, whose editor opens below the top bar, gets less.
constexpr int LIST_HEIGHT = 340;

/// A press on the window or its controls leaves the focus where it was: an option field emptied with the focus
/// still in it must stay empty, not get its prompt back, when Start checks it. Tab still reaches the controls.
void keepFocusOnPress(QWidget& root) {
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.append(&root);
    for (QWidget* widget : widgets)
        if (!qobject_cast<QLineEdit*>(widget))
            widget->setFocusPolicy(Qt::FocusPolicy(widget->focusPolicy() & ~Qt::ClickFocus));
}

/// One option: its colour, its text and its delete control.
class UIVoteInfoItem : public QWidget {
public:
    UIVoteInfoItem(const Lang& lang, VoteInfo& info, const VoteInfo::ItemPtr& row) : m_row(row) {
        auto* colour = new IconView("circle-fill", theme::readableOnDark(QColor::fromRgb(QRgb(row->item.optionColor))),
                                    theme::ICON_SMALL);
        auto* tiVoteOption = new PromptedInput(row->field, [row] { return row->field.prompt(); });
        tiVoteOption->setObjectName("tiVoteOption");
        auto* remove = new IconButton("x-lg", {lang, "UIVoteInfoWin_DeleteOption"});
        remove->setObjectName("deleteOption");
        remove->sized(UIButton::Small)->onClick([&info, rand = row->item.rand] { info.removeOption(rand); });
        setLayout(row_({colour, {tiVoteOption, 1}, remove}));
        keepFocusOnPress(*this);
    }

private:
    static QBoxLayout* row_(LayoutEntries entries) { return row(entries, theme::SPACE_SMALL); }

    VoteInfo::ItemPtr m_row;
};

} // namespace

UIVoteInfoWin::UIVoteInfoWin(PopupLayer& layer, Core& core, Voting& voting)
    : PopupWindow(layer, {core.lang, "UIVoteInfoWin_Title"}), m_core(core), m_info(voting.uiVoteInfoWin) {
    setObjectName("UIVoteInfoWin");
    const Lang& lang = core.lang;
    auto* tiVoteTitle = new PromptedInput(m_info.title, {lang, "UIVoteInfoWin_Question"});
    tiVoteTitle->setObjectName("tiVoteTitle");

    auto* add = new UIButton({lang, "UIVoteInfoWin_AddOption"}, UIButton::Flat);
    add->setObjectName("addOption");
    add->withIcon("plus-lg")->sized(UIButton::Small)->onClick([this] {
        m_showsAdded = true;
        m_info.addOption();
    });
    QLayout* optionsHead = row({{new Label({lang, "UIVoteInfoWin_OptionList"}, Label::Small), 1}, add});

    auto* tile = new QWidget;
    m_voteInfoTile = column({}, theme::SPACE_SMALL);
    m_voteInfoTile->addStretch();
    tile->setLayout(m_voteInfoTile);
    auto* scroller = new ScrollerUtil(tile);
    m_scroller = scroller;
    // An option added to a list that no longer fits is scrolled to, once the list has grown for it.
    connect(scroller->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this, scroller](int, int maximum) {
        if (std::exchange(m_showsAdded, false))
            scroller->verticalScrollBar()->setValue(maximum);
    });
    m_empty = new Placeholder("list-ul", {lang, "UIVoteInfoWin_NoOptions"}, {lang, "UIVoteInfoWin_NoOptionsDetail"});
    QFrame* well = makePanel(Surface::Well, column({scroller, m_empty}, 0, theme::SPACE_SMALL));

    setBody(column({makeFormField({lang, "UIVoteInfoWin_Question"}, tiVoteTitle),
                    makeFormField({lang, "UIVoteInfoWin_Mode"}, makeMode()),
                    optionsHead,
                    {well, 1}},
                   theme::SPACE));

    auto* results = new UIButton({lang, "UIVoteInfoWin_Results"}, UIButton::Flat);
    results->setObjectName("voteResults");
    results->withIcon("bar-chart")->onClick([this] { m_info.showResults(); });
    auto* cancel = new UIButton({lang, "Public_Cancel"});
    cancel->onClick([this] { m_info.close(); });
    auto* main = new UIButton(
        [this, &voting] {
            return m_core.lang.getString(voting.currentVote() ? "UIVoteInfoWin_End" : "UIVoteInfoWin_Start");
        },
        UIButton::Primary);
    main->setObjectName("voteMain");
    bindTo(main, [main, &voting] {
        main->setKind(voting.currentVote() ? UIButton::Danger : UIButton::Primary);
        main->withIcon(voting.currentVote() ? "stop-fill" : "play-fill");
    });
    main->onClick([this] { m_info.mainAction(); });
    setButtons({results, Stretch{}, cancel, main});

    bindTo(this, [this, &metrics = core.model.metrics] {
        setPreferredSize(std::max(WIDTH, toInt(metrics.getValue(WIDTH * 1.6))));
        const int listHeight = toInt(metrics.getValue(LIST_HEIGHT));
        m_scroller->setMinimumHeight(listHeight);
        m_empty->setMinimumHeight(listHeight);
        // Below the top bar it ends at the window's bottom, and further options scroll: grown taller, it would be
        // pushed up over the bar, and its add control away from under the pointer.
        setMaximumHeight(toInt(metrics.roomHeight() - metrics.topHeight()));
    });
    observe(this, m_info.rowList(), [this](const auto&) { showRows(); });
    observe(this, m_info.open, [this](bool open) { setVisible(open); });
    connect(&m_info, &VoteInfo::shown, this, [this] { show(); });
    connect(this, &Popup::opened, this, [this] { m_placed = true; });
    connect(this, &Popup::closed, this, [this] { m_info.close(); });
    keepFocusOnPress(*this);
}

QPoint UIVoteInfoWin::placement(QSize size) const {
    return m_placed ? pos()
                    : QPoint((parentWidget()->width() - size.width()) / 2, toInt(m_core.model.metrics.topHeight()));
}

QWidget* UIVoteInfoWin::makeMode() {
    auto* one = makeRadioButton({m_core.lang, "UIVoteInfoWin_OneChoice"});
    auto* several = makeRadioButton({m_core.lang, "UIVoteInfoWin_SeveralChoices"});
    one->setObjectName("oneChoice");
    several->setObjectName("severalChoices");
    auto* rbgVoteMode = new QButtonGroup(this);
    rbgVoteMode->addButton(one);
    rbgVoteMode->addButton(several);
    observe(this, m_info.voteMode, [one, several](const QString& mode) {
        one->setChecked(mode == Vote::ONE_CHOICE);
        several->setChecked(!mode.isEmpty() && mode != Vote::ONE_CHOICE);
    });
    connect(one, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_info.voteMode = Vote::ONE_CHOICE;
    });
    connect(several, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_info.voteMode = Vote::SEVERAL_CHOICES;
    });
    return makePanel(Surface::None, row({one, several, Stretch{}}, theme::SPACE_LARGE));
}

void UIVoteInfoWin::showRows() {
    // The stretch at the end stays.
    while (m_voteInfoTile->count() > 1) {
        QLayoutItem* item = m_voteInfoTile->takeAt(0);
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    int index = 0;
    for (const VoteInfo::ItemPtr& row : m_info.rows())
        m_voteInfoTile->insertWidget(index++, new UIVoteInfoItem(m_core.lang, m_info, row));
    const bool empty = m_info.rows().empty();
    m_empty->setVisible(empty);
    m_scroller->setVisible(!empty);
}

} // namespace parlobox
