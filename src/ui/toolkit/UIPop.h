#pragma once

#include "platform/system/Clock.h"
#include "ui/toolkit/Popup.h"
#include "ui/toolkit/Theme.h"

namespace parlobox {

class Label;

/// The client's one toast: a short text near the foot of the window. A click hides it.
class UIPop : public Popup {
    Q_OBJECT

public:
    UIPop(PopupLayer& layer, Clock& clock);

    /// With 0 seconds it stays until it is closed.
    void show(const QString& text, int seconds = 2);
    void close();
    QString text() const;
    /// The height at the window's foot, such as that of a bar, that the toast stays above.
    void setFootBar(int height);

protected:
    QPoint placement(QSize size) const override;
    void mousePressEvent(QMouseEvent*) override { close(); }

private:
    Label* m_lbl;
    Timer m_timedClose;
    int m_footBar = theme::BAR_HEIGHT;
};

} // namespace parlobox
