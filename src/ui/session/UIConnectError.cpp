/*
 * Builds the screen shown when the connection to the room is lost: an icon, a title, the reason
 * and a single button, which leaves the client. The reason comes from the connection model.
 */
#include "ui/session/UIConnectError.h"

#include "client/core/Core.h"
#include "client/session/Exit.h"
#include "ui/session/EntryCard.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"

namespace parlobox {

UIConnectError::UIConnectError(Core& core, Exit& exit) {
    auto* icon = new IconView("plug", theme::DANGER_TEXT, theme::FONT_DISPLAY);
    icon->setOnDisc();
    auto* title = new Label({core.lang, "UIConnectError_Title"}, Label::Title);
    // Passed to the label as a function, so the reason is read when the label asks for its text.
    // An empty reason falls back to a general sentence, so that the line is not left blank.
    const auto reasonText = [&core] {
        const QString& reason = core.model.connections.red5ConnectError();
        return reason.isEmpty() ? core.lang.getString("UIConnectError_NoReason") : reason;
    };
    auto* reason = new Label(reasonText, Label::Muted);
    // The wrapped() call below matters here, as a reason can be longer than the card is wide.
    reason->setObjectName("reason");
    auto* quit = (new UIButton({core.lang, "UIInitialize_Quit"}, UIButton::Primary))
                     ->sized(UIButton::Large)
                     ->scaleTo(core.model.metrics);
    quit->onClick([&exit] { exit.exitClient(); })->setObjectName("quit");

    QLayout* content =
        column({{icon, Qt::AlignHCenter}, column({title->centered(), reason->wrapped()->centered()}), quit},
               theme::SPACE_LARGE, theme::SPACE_HUGE);
    setLayout(column({makeEntryCard(content)}));
}

} // namespace parlobox
