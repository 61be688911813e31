/*
 * Builds the top bar: the room's title, the mode buttons, and the chat, tools and leave actions.
 * Clicks go straight to the client's features or open a menu below the button, and nothing here
 * changes the mode itself. What the bar displays is bound to the model, so it follows the mode,
 * the user's rights and the room's details without being told.
 */
#include "ui/room/UITop.h"

#include "client/Client.h"
#include "client/chat/Chat.h"
#include "client/core/Core.h"
#include "client/session/Session.h"
#include "client/stage/Stage.h"
#include "ui/room/Controls.h"
#include "ui/room/UIAppMenu.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/wall/WallWindows.h"

#include <QBoxLayout>

namespace parlobox {

namespace {

constexpr int LOGO_SIZE = 32;

} // namespace

UITop::UITop(Client& client, PopupLayer& popups, WallWindows& wallWindows)
    : trainButton(barButton("trainButton", "easel", {client.core.lang, "Public_ModeTitle0"})),
      vlBox(barButton("vlBox", "layout-sidebar-inset-reverse", {client.core.lang, "Public_ModeTitle1"})),
      v2Box(barButton("v2Box", "grid-3x3-gap", {client.core.lang, "Public_ModeTitle2"})),
      chatButton(barButton("chatButton", "chat-dots", {client.core.lang, "UITop_Chat"})),
      acBox(barButton("acBox", "grid", {client.core.lang, "UITop_Tools"})->withChevron()),
      exitButton(barButton("exitButton", "box-arrow-right", {client.core.lang, "UITop_Leave"}, UIButton::Danger)),
      m_client(client),
      m_popups(popups) {
    QBoxLayout* actions = row({chatButton, acBox, Gap{theme::SPACE_TINY}, exitButton}, theme::SPACE_TINY);
    // This also fixes the bar's height, which the binding below then replaces, so the call has to
    // come first.
    styleAsBar(*this, row({new LogoView(LOGO_SIZE), {makeTitle(), 1}, makeModeSwitch(), actions}, theme::SPACE),
               Qt::BottomEdge);
    // Windows open at the model's top height, right below the bar, so the bar is that high.
    bindTo(this, [this, &metrics = client.core.model.metrics] { setFixedHeight(toInt(metrics.topHeight())); });

    // Train mode is requested directly, while the other two modes first open a menu of layouts.
    trainButton->onClick([&client] { client.stage.arrangement.requestTrainMode(); });
    vlBox->onClick([this, &wallWindows] { wallWindows.showVideoLayoutMenu(vlBox); });
    v2Box->onClick([this, &wallWindows] { wallWindows.showVideosLayoutMenu(v2Box); });
    acBox->onClick([this] { showAppMenu(); });
    chatButton->onClick([&client] { client.chat.show(); });
    // The count of new messages is bound, so it changes without a click on the button.
    bindTo(chatButton, [this, &client] { chatButton->setCount(client.chat.newMessageCount()); });
    exitButton->onClick([&client] { client.session.exit.leaveRoom(); });
}

// The menu is made on the first click and kept for the later ones. Its entries are bound to
// AppMenu, so it need not be rebuilt to be up to date.
void UITop::showAppMenu() {
    if (!m_uiAppMenu)
        m_uiAppMenu = new UIAppMenu(m_popups, m_client.session.appMenu);
    m_uiAppMenu->showAt(acBox, Qt::BottomEdge, Qt::AlignRight);
}

QWidget* UITop::makeTitle() {
    const Core& core = m_client.core;
    const QmliveModelLocator& model = core.model;
    // Both texts are functions, so they follow the model when another room is entered, and they
    // are elided because either may outgrow the space between logo and buttons.
    auto* name = (new Label([&model] { return model.room().roomName().str(); }, Label::Title))->elided();
    auto* note = (new Label([&model] { return model.room().note().str(); }, Label::Small))->elided();
    auto* locked = new IconView("lock-fill", theme::TEXT_MUTED, theme::ICON_SMALL);
    name->setObjectName("roomName");
    note->setObjectName("roomNote");
    locked->setObjectName("roomLocked");
    bindToolTip(locked, {core.lang, "UITop_Locked"});
    bindAccessibleName(locked, {core.lang, "UITop_Locked"});

    // The stretch after the lock keeps it next to the name instead of at the far end. Those above
    // and below centre the lines, also when the note is hidden.
    QWidget* ttBox = makePanel(Surface::None, column({Stretch{}, row({name, locked, Stretch{}}), note, Stretch{}}, 0));
    bindTo(ttBox, [=, &model] {
        note->setVisible(!model.room().note().isEmpty());
        locked->setVisible(model.room().lock() == 1);
    });
    return ttBox;
}

QWidget* UITop::makeModeSwitch() {
    const QmliveModelLocator& model = m_client.core.model;
    QWidget* modes = makePanel(Surface::Well, row({trainButton, vlBox, v2Box}, 0, theme::SPACE_TINY));
    modes->setFixedHeight(theme::CONTROL_HEIGHT);
    // The first entry names std::pair, and the braced ones take their type from it.
    for (const auto& entry : {std::pair{trainButton, ROOM_MODE_0}, {vlBox, ROOM_MODE_1}, {v2Box, ROOM_MODE_2}}) {
        UIButton* button = entry.first->sized(UIButton::Small);
        // The mode is copied into the function, since `entry` is gone by the time the binding runs
        // again.
        const auto isCurrent = [&model, mode = entry.second] { return model.room().roomMode() == mode; };
        followState(button, isCurrent);
        // Whoever cannot change the mode is only told what it is.
        bindTo(button, [=, this, &model] {
            const bool mayChange = model.self().roomAdmin() != 0;
            // Without the right to change it, one button is left, the current mode's, and it
            // serves as a label. When the mode changes, the next one takes its place.
            button->setVisible(mayChange || isCurrent());
            // The chevron promises a menu, which trainButton does not have.
            button->withChevron(mayChange && button != trainButton);
            // Mouse input is let through rather than the button disabled, which would grey out the
            // label. The focus policy below is needed too, or the button could still be reached by
            // Tab and pressed from the keyboard.
            button->setAttribute(Qt::WA_TransparentForMouseEvents, !mayChange);
            button->setFocusPolicy(mayChange ? Qt::TabFocus : Qt::NoFocus);
        });
    }
    return modes;
}

} // namespace parlobox
