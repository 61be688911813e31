/*
 * Builds the page that asks for a room's password and hands the typed text to the Entry, which
 * does the checking. The field's submit signal and the button share one lambda, so both ways of
 * confirming behave alike. Nothing here reacts to the answer except the button, whose disabled
 * state follows the Entry.
 */
#include "ui/session/UIRoomPassword.h"

#include "client/core/Core.h"
#include "client/session/Entry.h"
#include "ui/session/EntryCard.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/TextField.h"

#include <QGuiApplication>

namespace parlobox {

UIRoomPassword::UIRoomPassword(Core& core, Entry& entry) {
    const Lang& lang = core.lang;
    auto* tiRoomPassword = (new TextField({lang, "UIRoomPassword_Password"}))->withIcon("key");
    tiRoomPassword->setObjectName("tiRoomPassword");
    tiRoomPassword->setEchoMode(QLineEdit::Password);
    // The field starts with the password that the client was launched with, so that one need not
    // be typed again.
    tiRoomPassword->setText(core.model.launch.roomPassword);
    // The page's showEvent() calls setFocus() on the page itself; the proxy passes that on to the
    // field.
    setFocusProxy(tiRoomPassword);

    // The Entry is captured by reference and so must outlive the page.
    const auto confirm = [tiRoomPassword, &entry] {
        QGuiApplication::inputMethod()->hide();
        entry.checkRoomPassword(tiRoomPassword->text());
    };
    connect(tiRoomPassword, &TextField::submitted, this, confirm);
    auto* btnConfirm = (new UIButton({lang, "UIRoomPassword_Enter"}, UIButton::Primary))
                           ->sized(UIButton::Large)
                           ->scaleTo(core.model.metrics);
    btnConfirm->onClick(confirm)->setObjectName("btnConfirm");
    bindTo(this, [btnConfirm, &entry] { btnConfirm->setDisabled(entry.roomPasswordAccepted()); });

    auto* icon = new IconView("shield-lock", theme::ACCENT_TEXT, theme::FONT_DISPLAY);
    icon->setOnDisc();
    auto* roomName = new Label([&core] { return core.model.room().roomName().str(); }, Label::Display);
    auto* hint = new Label({lang, "UIRoomPassword_Hint"}, Label::Muted);
    QLayout* content = column({{icon, Qt::AlignHCenter},
                               column({roomName->elided()->centered(), hint->wrapped()->centered()}, theme::SPACE_TINY),
                               tiRoomPassword,
                               btnConfirm},
                              theme::SPACE_LARGE, theme::SPACE_HUGE);
    setLayout(column({makeEntryCard(content)}));
}

} // namespace parlobox
