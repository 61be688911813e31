/*
 * Runs the manager's roll call in one popup with three pages: entering the countdown, watching it
 * run, and the result. Bindings derive the page and the buttons from the roll-call flag,
 * startEnabled and the result's file name, so the current step is not stored here. Buttons only
 * call the model, whose changed values then switch the page. Visibility follows m_info.open, and
 * closing the popup closes the model too.
 */
#include "ui/rollcall/UIRollcallInfoWin.h"

#include "client/core/Core.h"
#include "client/rollcall/Rollcall.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextField.h"

#include <QStackedWidget>

namespace parlobox {

namespace {

constexpr int WIDTH = 420;
constexpr int PAGE_HEIGHT = 150;

} // namespace

UIRollcallInfoWin::UIRollcallInfoWin(PopupLayer& layer, Core& core, Rollcall& rollcall)
    : PopupWindow(layer, {core.lang, "UIRollcallInfoWin_Title"}),
      m_core(core),
      m_rollcall(rollcall),
      m_info(rollcall.uiRollcallInfoWin),
      m_boxStack(new QStackedWidget) {
    setObjectName("UIRollcallInfoWin");
    QWidget* entry = makeEntryPage();
    QWidget* counting = makeCountdownPage();
    QWidget* result = makeResultPage();
    for (QWidget* page : {entry, counting, result})
        m_boxStack->addWidget(page);
    m_boxStack->setMinimumHeight(PAGE_HEIGHT);
    setBody(column({m_boxStack}));
    bindTo(m_boxStack, [=, this] {
        // With the flag set, startEnabled separates counting down (true) from waiting for the
        // result (false). With the flag clear, a file name gives the result page and no name the
        // entry page. Counting is tested first, so a file name still present from an earlier roll
        // call does not hide a running countdown.
        const bool ended = (m_rollcall.rollcallFlag() && !m_info.startEnabled()) || hasResult();
        if (m_rollcall.rollcallFlag() && m_info.startEnabled())
            m_boxStack->setCurrentWidget(counting);
        else
            m_boxStack->setCurrentWidget(ended ? result : entry);
    });

    const Lang& lang = core.lang;
    auto* btnSaveing = new UIButton({lang, "UIRollcallInfoWin_Download"});
    btnSaveing->setObjectName("btnSaveing");
    btnSaveing->withIcon("download")->onClick([this] { m_info.save(); });
    auto* btnRollcall = new UIButton(
        [this] {
            return m_core.lang.getString(m_rollcall.rollcallFlag() ? "UIRollcallInfoWin_Stop"
                                                                   : "UIRollcallInfoWin_Start");
        },
        UIButton::Primary);
    btnRollcall->setObjectName("btnRollcall");
    btnRollcall->onClick([this] { m_info.toggle(); });
    bindTo(this, [=, this] {
        const bool running = m_rollcall.rollcallFlag();
        btnRollcall->setKind(running ? UIButton::Danger : UIButton::Primary);
        btnRollcall->withIcon(running ? "stop-fill" : "play-fill");
        btnRollcall->setEnabled(m_info.startEnabled());
        btnRollcall->setVisible(!running);
        // During the wait for the result the button is already visible but disabled; it becomes
        // usable once there is a file name.
        btnSaveing->setEnabled(!m_rollcall.rollcallFileName().isEmpty());
        // Another manager's roll call that ended while this window was open has a file for it too.
        btnSaveing->setVisible((running && !m_info.startEnabled()) || hasResult());
    });
    setButtons({btnSaveing, btnRollcall});
    setPreferredSize(WIDTH);

    observe(this, m_info.open, [this](bool open) { setVisible(open); });
    connect(&m_info, &RollcallInfo::shown, this, [this] { show(); });
    // From the first opening on, placement() keeps the window where it is.
    connect(this, &Popup::opened, this, [this] { m_placed = true; });
    // If the model closed first, open is already false and close() is not called a second time.
    connect(this, &Popup::closed, this, [this] {
        if (m_info.open())
            m_info.close();
    });
}

// The file name alone decides; the totals do not count as a result here.
bool UIRollcallInfoWin::hasResult() const {
    return !m_rollcall.rollcallFileName().isEmpty();
}

QPoint UIRollcallInfoWin::placement(QSize size) const {
    // The first time, the window is centred across its parent, just below the top area: 420 wide
    // in a parent of 1000, it starts at x = 290. Later it reopens at its last position.
    return m_placed ? pos()
                    : QPoint((parentWidget()->width() - size.width()) / 2, toInt(m_core.model.metrics.topHeight()));
}

QWidget* UIRollcallInfoWin::makeEntryPage() {
    auto* tiCountdown = new TextField({m_core.lang, "UIRollcallInfoWin_Countdown"}, QString("60"));
    tiCountdown->setObjectName("tiCountdown");
    tiCountdown->withIcon("stopwatch");
    observe(tiCountdown, m_info.countdownText, [tiCountdown](const QString& text) {
        // Typing comes back here through countdownText. Setting the same text again would send the
        // cursor to the end in the middle of an edit.
        if (tiCountdown->text() != text)
            tiCountdown->setText(text);
    });
    // textEdited, unlike textChanged, is not emitted by setText, so the observer's own updates are
    // not written back to the model.
    connect(tiCountdown, &QLineEdit::textEdited, this, [this](const QString& text) { m_info.countdownText = text; });
    connect(tiCountdown, &TextField::submitted, this, [this] { m_info.toggle(); });
    auto* hint = (new Label({m_core.lang, "UIRollcallInfoWin_Idle"}, Label::Muted))->wrapped();
    return makePanel(Surface::None,
                     column({makeFormField({m_core.lang, "UIRollcallInfoWin_Countdown"}, tiCountdown), hint, Stretch{}},
                            theme::SPACE));
}

QWidget* UIRollcallInfoWin::makeCountdownPage() {
    // Both labels take their text from a function that reads signCountdown, so the number and the
    // sentence below it come from the same value.
    auto* seconds = (new Label([this] { return QString::number(m_info.signCountdown()); }, Label::Display))->centered();
    seconds->setObjectName("signCountdown");
    auto* left =
        (new Label([this] { return m_core.lang.getStrings("UIRollcallInfoWin_SecondsLeft", m_info.signCountdown()); },
                   Label::Muted))
            ->centered();
    auto* sRollcall = new UIButton({m_core.lang, "UIRollcallInfoWin_Stop"}, UIButton::Danger);
    sRollcall->setObjectName("sRollcall");
    sRollcall->withIcon("stop-fill")->onClick([this] { m_info.stopRollcall(); });
    return makePanel(Surface::Well, column({Stretch{}, seconds, left, {sRollcall, Qt::AlignHCenter}, Stretch{}},
                                           theme::SPACE_SMALL, theme::SPACE));
}

QWidget* UIRollcallInfoWin::makeResultPage() {
    auto* icon = new IconView("person-check", theme::ACCENT_TEXT, theme::ICON_LARGE);
    icon->setOnDisc();
    auto* lblResult = (new Label(
                           [this] {
                               // The counting text shows only while both the file name and the
                               // total are missing; either one is enough for the result.
                               if (m_rollcall.rollcallFileName().isEmpty() && m_rollcall.rollcallTotal() == 0)
                                   return m_core.lang.getString("UIRollcallInfoWin_Counting");
                               const int total = m_rollcall.rollcallTotal();
                               // The second number is those who did not sign: with a total of 30
                               // and 27 signed, the text gets 30 and 3.
                               return m_core.lang.getStrings("UIRollcallInfoWin_RollcallResult", total,
                                                             total - m_rollcall.rollcallSignTotal());
                           },
                           Label::Strong))
                          ->wrapped()
                          ->centered();
    lblResult->setObjectName("lblResult");
    return makePanel(Surface::Well, column({Stretch{}, {icon, Qt::AlignHCenter}, lblResult, Stretch{}},
                                           theme::SPACE_SMALL, theme::SPACE));
}

} // namespace parlobox
