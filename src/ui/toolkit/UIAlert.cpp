/*
 * Runs a single reusable message box: show() loads an Alert into the icon, text, buttons,
 * callbacks and timer, and helpers such as showSuccess() only build an Alert for it. Confirming,
 * cancelling and running out of time end in finish(), which empties the box's state, hides it and
 * then runs the chosen callback, if there is one. Escape goes through dismiss(), which first
 * checks that a way out is on offer.
 */
#include "ui/toolkit/UIAlert.h"

#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/PopupLayer.h"

#include <QKeyEvent>

namespace parlobox {

namespace {

constexpr int WIDTH = 420;

/// In the order of Alert::Icon.
constexpr std::pair<const char*, QColor> SIGNS[] = {
    {IcoTool::ICO_INFO_ALERT, theme::ACCENT_TEXT},
    {IcoTool::ICO_INFO_SUCC, theme::SUCCESS},
    {IcoTool::ICO_INFO_FAILED, theme::DANGER_TEXT},
    {IcoTool::ICO_INFO_QUES, theme::ACCENT_TEXT},
};

} // namespace

UIAlert::UIAlert(PopupLayer& layer, Clock& clock)
    : PopupWindow(layer, {}, Level::Alert),
      m_ico(new IconView({}, {}, theme::ICON_LARGE)),
      m_msg((new Label)->wrapped()),
      m_btnOk(new UIButton({}, UIButton::Primary)),
      m_btnClose(new UIButton({})),
      m_timedClose(clock) {
    m_ico->setOnDisc();
    m_btnOk->onClick([this] { ok(); })->setObjectName("btnOk");
    m_btnClose->onClick([this] { close(); })->setObjectName("btnClose");
    setBody(row({{m_ico, Qt::AlignTop}, {m_msg, 1}}, theme::SPACE));
    setButtons({m_btnClose, m_btnOk});
    setPreferredSize(WIDTH);
}

void UIAlert::show(const Alert& alert) {
    // Null and empty differ here: QString() leaves the old text standing, while "" clears it.
    if (!alert.msg.isNull())
        m_msg->setText(alert.msg);
    setAccessibleDescription(msg());
    setTitle(orDefault(alert.subject, "Public_SystemInfo"));
    // The previous show's callbacks are dropped unrun, so a question that gets replaced goes
    // unanswered.
    m_yesResult = alert.yesResult;
    m_noResult = alert.noResult;
    // The value of Alert::Icon is the index, so a new enumerator needs its entry in SIGNS.
    const auto& [sign, color] = SIGNS[int(alert.ico)];
    m_ico->setIcon(sign, color);
    m_btnOk->setCaption(orDefault(alert.yesLabel, "Public_Confirm"));
    m_btnClose->setCaption(orDefault(alert.noLabel, "Public_Cancel"));
    m_btnClose->setVisible(alert.cancelFlag);
    closeBox()->setVisible(alert.closeFlag);

    // An earlier countdown would otherwise close this message: after a 5-second notice, a question
    // shown 3 seconds later with no time limit would vanish after 2.
    m_timedClose.stop();
    if (alert.seconds > 0)
        m_timedClose.startOnce(std::chrono::seconds(alert.seconds), [this] { close(); });
    setModal(alert.modal);
    PopupWindow::show();
}

void UIAlert::showSuccess(const QString& msg, int seconds, bool closeFlag, bool modal) {
    show({.msg = msg, .ico = Alert::Icon::Success, .seconds = seconds, .closeFlag = closeFlag, .modal = modal});
}

void UIAlert::showFail(const QString& msg, int seconds, bool closeFlag, bool modal) {
    show({.msg = msg, .ico = Alert::Icon::Failed, .seconds = seconds, .closeFlag = closeFlag, .modal = modal});
}

void UIAlert::showAlert(const QString& msg, int seconds, bool closeFlag, bool modal) {
    show({.msg = msg, .seconds = seconds, .closeFlag = closeFlag, .modal = modal});
}

void UIAlert::showYesAndNo(const QString& msg, const QString& subject, Callback yesResult, Callback noResult,
                           int seconds, bool closeFlag, bool modal) {
    show({.msg = msg,
          .subject = subject,
          .yesResult = std::move(yesResult),
          .noResult = std::move(noResult),
          .ico = Alert::Icon::Question,
          .seconds = seconds,
          .yesLabel = layer().lang().getString("Public_Yes"),
          .noLabel = layer().lang().getString("Public_No"),
          .cancelFlag = true,
          .closeFlag = closeFlag,
          .modal = modal});
}

void UIAlert::ok() {
    finish(m_yesResult);
}

// With runNoResult false the box goes away without either callback running.
void UIAlert::close(bool runNoResult) {
    finish(runNoResult ? m_noResult : Callback());
}

// isHidden() asks whether show() hid the control itself, not whether it is on screen. With
// closeFlag and cancelFlag both false, Escape does nothing.
void UIAlert::dismiss() {
    if (!closeBox()->isHidden() || !m_btnClose->isHidden())
        close();
}

QString UIAlert::msg() const {
    return m_msg->text();
}

Caption UIAlert::orDefault(const QString& text, const QString& key) const {
    return text.isEmpty() ? Caption(layer().lang(), key) : Caption(text);
}

// ok() passes m_yesResult itself by reference, so the copy has to be taken before the members are
// cleared; afterwards `result` would be empty too.
void UIAlert::finish(const Callback& result) {
    // The box is done with before the callback runs: the callback may close it again, or show the next question.
    const Callback answer = result;
    m_yesResult = m_noResult = nullptr;
    m_timedClose.stop();
    hide();
    if (answer)
        answer();
}

// Qt sends ShortcutOverride before it matches shortcuts. Accepting it makes Escape arrive as an
// ordinary key press, so keyPressEvent() gets it even where a shortcut uses that key.
bool UIAlert::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return PopupWindow::event(event);
}

void UIAlert::keyPressEvent(QKeyEvent* event) {
    // The buttons do not get the focus by themselves: an Enter meant for the chat must not answer a question.
    if (event->key() != Qt::Key_Escape)
        PopupWindow::keyPressEvent(event);
    else
        dismiss();
}

} // namespace parlobox
