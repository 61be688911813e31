/*
 * Shows one text at a time above the foot bar and can hide it on a timer, which show() restarts so
 * that the latest text gets its full time.
 */
#include "ui/toolkit/UIPop.h"

#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"

namespace parlobox {

UIPop::UIPop(PopupLayer& layer, Clock& clock)
    : Popup(layer, Level::Toast), m_lbl((new Label)->wrapped()->centered()), m_timedClose(clock) {
    setSurface(*this, Surface::Toast);
    setLayout(row({m_lbl}));
    layout()->setContentsMargins(theme::SPACE_LARGE, theme::SPACE, theme::SPACE_LARGE, theme::SPACE);
}

void UIPop::show(const QString& text, int seconds) {
    m_lbl->setText(text);
    m_timedClose.stop();
    if (seconds > 0)
        m_timedClose.startOnce(std::chrono::seconds(seconds), [this] { close(); });
    Popup::show();
}

void UIPop::close() {
    m_timedClose.stop();
    hide();
}

QString UIPop::text() const {
    return m_lbl->text();
}

void UIPop::setFootBar(int height) {
    m_footBar = height;
}

QPoint UIPop::placement(QSize size) const {
    const QSize spare = parentWidget()->size() - size;
    // In a 600-high window, a 40-high toast over a 50-high foot bar has its top at 510 less
    // SPACE_LARGE.
    return {spare.width() / 2, spare.height() - m_footBar - theme::SPACE_LARGE};
}

} // namespace parlobox
