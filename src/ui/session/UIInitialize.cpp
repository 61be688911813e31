/*
 * Shows the start of the client as a loading sign, and a failed start as an error with buttons to
 * retry or quit. Both states follow from startup.failure alone.
 */
#include "ui/session/UIInitialize.h"

#include "client/session/Exit.h"
#include "client/session/Startup.h"
#include "ui/toolkit/Buttons.h"

namespace parlobox {

UIInitialize::UIInitialize(const Lang& lang, Startup& startup, Exit& exit) {
    auto* retry =
        (new UIButton({lang, "UIInitialize_Retry"}, UIButton::Primary))->onClick([&startup] { startup.start(); });
    auto* quit = (new UIButton({lang, "UIInitialize_Quit"}))->onClick([&exit] { exit.exitClient(); });
    addButton(retry);
    addButton(quit);

    observe(this, startup.failure, [this, &lang, retry, quit](const QString& failure) {
        if (failure.isEmpty())
            showLoading({lang, "UIInitialize_Starting"});
        else
            showError({lang, "UIInitialize_Failed"}, failure);
        // An empty failure means that nothing has gone wrong yet, so neither button is offered.
        retry->setHidden(failure.isEmpty());
        quit->setHidden(failure.isEmpty());
    });
}

} // namespace parlobox
