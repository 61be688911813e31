#pragma once

#include "ui/toolkit/Popup.h"

namespace parlobox {

class Label;

/// The client's one loading box: a spinner and a text in the middle of the window. A click hides it.
class UILoad : public Popup {
    Q_OBJECT

public:
    explicit UILoad(PopupLayer& layer);

    void show(const QString& text, bool visible = true);
    void close() { hide(); }
    QString text() const;

protected:
    void mousePressEvent(QMouseEvent*) override { close(); }

private:
    Label* m_lbl;
};

} // namespace parlobox
