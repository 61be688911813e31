#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

class ServerSwitch;

/// Asks for the server whose configuration the client is to use.
class UIServerWin : public PopupWindow {
    Q_OBJECT

public:
    UIServerWin(PopupLayer& popups, ServerSwitch& serverSwitch, const QString& server);

protected:
    QPoint placement(QSize size) const override;
};

} // namespace parlobox
