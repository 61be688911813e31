/*
 * Lays out a popup with a question, a hint on how many options may be chosen, a scrolling list of
 * option rows and two buttons. The ballot holds all the state: clicks are handed to it, and the
 * rows read back which of them are chosen. Its open flag shows and hides the window, while its
 * refilled signal rebuilds the rows, centres the window and shows it.
 */
#include "ui/vote/UIVoteWin.h"

#include "client/core/Core.h"
#include "client/vote/Ballot.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollerUtil.h"

#include <QAbstractButton>

namespace parlobox {

namespace {

constexpr int WIDTH = 460;

} // namespace

UIVoteWin::UIVoteWin(PopupLayer& layer, Core& core, Ballot& ballot)
    : PopupWindow(layer, {core.lang, "UIVoteWin_Title"}), m_core(core), m_ballot(ballot) {
    setObjectName("UIVoteWin");
    m_question = (new Label([&ballot] { return ballot.voteTitle(); }, Label::Title))->wrapped();
    auto* hint = new Label(
        [&core, &ballot] {
            return core.lang.getString(ballot.voteMode() == Vote::ONE_CHOICE ? "UIVoteWin_OneChoiceHint"
                                                                             : "UIVoteWin_SeveralChoicesHint");
        },
        Label::Muted);
    auto* tile = new QWidget;
    m_voteItemTile = column({}, theme::SPACE_SMALL);
    tile->setLayout(m_voteItemTile);
    setBody(column({m_question, hint, Gap{theme::SPACE_TINY}, {new ScrollerUtil(tile), 1}}, theme::SPACE_SMALL));

    auto* cancel = new UIButton({core.lang, "Public_Cancel"});
    cancel->onClick([&ballot] { ballot.close(); });
    auto* vote = new UIButton({core.lang, "UIVoteWin_Vote"}, UIButton::Primary);
    vote->setObjectName("vote");
    vote->withIcon("check2")->onClick([&ballot] { ballot.vote(); });
    setButtons({cancel, vote});
    setPreferredSize(WIDTH);

    observe(this, ballot.open, [this](bool open) { setVisible(open); });
    connect(&ballot, &Ballot::refilled, this, [this] {
        showRows();
        centre();
        show();
    });
    // Closing the popup itself has to reach the ballot too, or the ballot would go on counting as
    // open.
    connect(this, &Popup::closed, this, [this] { m_ballot.close(); });
    showRows();
}

// Rebuilds the whole list from the ballot. The mode is read once for the run, so a change between
// one and several choices shows in the rows only after the next call.
void UIVoteWin::showRows() {
    clearLayout(*m_voteItemTile);
    const bool one = m_ballot.voteMode() == Vote::ONE_CHOICE;
    const auto& rows = m_ballot.rows()();
    for (int index = 0; index < int(rows.size()); ++index) {
        const VoteOption& option = rows[size_t(index)].item;
        const Caption text = option.NO.str() + ". " + option.option.str();
        QAbstractButton* choice = one ? static_cast<QAbstractButton*>(makeRadioButton(text)) : makeCheckBox(text);
        choice->setObjectName("voteItem" + option.NO.str());
        // No common group: the ballot decides which rows are chosen.
        if (one)
            choice->setAutoExclusive(false);
        // The rows can change before the buttons are rebuilt, so the index is checked against the
        // present list. If four rows shrink to two, the buttons with index 2 and 3 turn unchecked
        // instead of reading past the end.
        bindTo(choice, [this, choice, index] {
            const auto& now = m_ballot.rows()();
            choice->setChecked(index < int(now.size()) && now[size_t(index)].chosen);
        });
        // Qt emits clicked for the user's presses but not for setChecked, so the binding above
        // does not call back into the ballot.
        connect(choice, &QAbstractButton::clicked, this, [this, index, one](bool checked) {
            one ? m_ballot.choose(index) : m_ballot.setChosen(index, checked);
        });
        auto* colour = new IconView("circle-fill", theme::readableOnDark(QColor::fromRgb(QRgb(option.optionColor))),
                                    theme::ICON_SMALL);
        QFrame* item = makePanel(Surface::Well, row({colour, {choice, 1}}, theme::SPACE_SMALL, theme::SPACE_SMALL));
        item->setObjectName("UIVoteItem");
        m_voteItemTile->addWidget(item);
    }
    m_voteItemTile->addStretch();
}

// The size is settled first because the position is worked out from it: a window 460 wide in a
// parent of 1000 goes to x = 270.
void UIVoteWin::centre() {
    adjustSize();
    if (QWidget* parent = parentWidget())
        move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
}

} // namespace parlobox
