#pragma once

#include "platform/system/Clock.h"
#include "ui/toolkit/Popup.h"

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

protected:
    QPoint placement(QSize size) const override;
    void mousePressEvent(QMouseEvent*) override { close(); }

private:
    Label* m_lbl;
    Timer m_timedClose;
};

} // namespace parlobox
