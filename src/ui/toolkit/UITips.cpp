/*
 * Keeps a notice on screen: a subject that callers change, over a message that a timer replaces
 * while the box is open. Opening resets the message and the port count and may start the timer;
 * the closed signal stops it. While the box is closed, show() is the one call that changes its
 * texts.
 */
#include "ui/toolkit/UITips.h"

#include "platform/system/Random.h"
#include "ui/toolkit/Indicators.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/PopupLayer.h"

namespace parlobox {

namespace {

constexpr auto TIP_PERIOD = 4s;
constexpr auto PORT_HINT_DELAY = 20s;
constexpr QSize SIZE(500, 105);

} // namespace

UITips::UITips(PopupLayer& layer, Clock& clock, Random& random, Source source)
    : Popup(layer, Level::Status),
      m_random(random),
      m_source(std::move(source)),
      m_tipsSubject((new Label({}, Label::Strong))->wrapped()),
      m_tipsMsg((new Label({}, Label::Muted))->wrapped()),
      m_rotation(clock) {
    QLayout* texts = column({Stretch{}, m_tipsSubject, m_tipsMsg, Stretch{}}, theme::SPACE_TINY);
    setLayout(row({new Spinner(theme::CONTROL_HEIGHT), {texts, 1}}, theme::SPACE_LARGE, theme::SPACE_LARGE));
    setPreferredSize(SIZE.width());
    setMinimumHeight(SIZE.height());
    // It cannot be dismissed, so it must not keep the user from what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &Popup::closed, this, [this] { m_rotation.stop(); });
}

void UITips::show(const QString& subject, bool rotate) {
    // A second show() on an open box changes the subject alone, so the current tip and the elapsed
    // count survive.
    if (!isOpen()) {
        m_checkPortNum = 0s;
        setMessage({});
        if (rotate && !m_source.tipsList().isEmpty())
            m_rotation.start(TIP_PERIOD, [this] { this->rotate(); });
    }
    m_tipsSubject->setText(subject);
    Popup::show();
}

void UITips::subject(const QString& subject) {
    if (isOpen())
        m_tipsSubject->setText(subject);
}

void UITips::sm(const QString& subject, const QString& message) {
    if (!isOpen())
        return;
    m_tipsSubject->setText(subject);
    setMessage(message);
}

QString UITips::tipsSubject() const {
    return m_tipsSubject->text();
}

QString UITips::tipsMsg() const {
    return m_tipsMsg->text();
}

void UITips::rotate() {
    // The count grows by 4 s a tick and meets 20 s exactly on the fifth, so the delay has to stay
    // a multiple of the period. Ticks with the flag down are not counted.
    if (m_source.checkPortFlag() && (m_checkPortNum += TIP_PERIOD) == PORT_HINT_DELAY) {
        setMessage(layer().lang().getString("Public_CheckVideoPort"));
        // Without the stop, the next tick would put a tip over the hint.
        m_rotation.stop();
    } else if (const QStringList tips = m_source.tipsList(); !tips.isEmpty()) {
        setMessage(tips[m_random.below(int(tips.size()))]);
    }
}

void UITips::setMessage(const QString& message) {
    m_tipsMsg->setText(message);
    m_tipsMsg->setVisible(!message.isEmpty());
}

} // namespace parlobox
