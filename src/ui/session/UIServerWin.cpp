/*
 * Builds a pop-up with one address field and passes the trimmed text to the ServerSwitch.
 * Confirming does not close the window: it stays up until the switch reports that it has finished,
 * while Cancel hides it without calling the switch.
 */
#include "ui/session/UIServerWin.h"

#include "client/session/ServerSwitch.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/PopupLayer.h"
#include "ui/toolkit/TextField.h"

#include <QGuiApplication>

namespace parlobox {

UIServerWin::UIServerWin(PopupLayer& popups, ServerSwitch& serverSwitch, const QString& server)
    : PopupWindow(popups, {popups.lang(), "UIServerWin_Title"}) {
    const Lang& lang = popups.lang();
    auto* tiServer = (new TextField({lang, "UIServerWin_Address"}))->withIcon("hdd-network");
    tiServer->setObjectName("tiServer");
    tiServer->setText(server);
    const auto editServer = [tiServer, &serverSwitch] { serverSwitch.editServer(tiServer->text().trimmed()); };
    connect(tiServer, &TextField::submitted, this, editServer);
    connect(&serverSwitch, &ServerSwitch::finished, this, &QWidget::hide);
    // The keyboard's height goes into placement(), so the window has to be fitted again when that
    // changes.
    connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this, &UIServerWin::fit);

    setPreferredSize(420);
    setBody(column({tiServer, (new Label({lang, "UIServerWin_Hint"}, Label::Small))->wrapped()}));
    setButtons({(new UIButton({lang, "Public_Cancel"}))->onClick([this] { hide(); }),
                (new UIButton({lang, "Public_Confirm"}, UIButton::Primary))->onClick(editServer)});
}

// Lifts the window by half the keyboard's height from where the base class puts it: 150 up for a
// keyboard 300 high. With no keyboard the rectangle is empty and the shift is 0.
QPoint UIServerWin::placement(QSize size) const {
    const int keyboardHeight = qRound(QGuiApplication::inputMethod()->keyboardRectangle().height());
    return PopupWindow::placement(size) - QPoint(0, keyboardHeight / 2);
}

} // namespace parlobox
