/*
 * Asks the user to sign a roll call, with a prompt and one button that passes the click to the
 * RollcallSign model. The window shows and hides with the model's open value, and closing the
 * popup by hand closes the model as well.
 */
#include "ui/rollcall/UIRollcallWin.h"

#include "client/core/Core.h"
#include "client/rollcall/RollcallSign.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Label.h"

namespace parlobox {

namespace {

constexpr int WIDTH = 360;

} // namespace

UIRollcallWin::UIRollcallWin(PopupLayer& layer, Core& core, RollcallSign& sign)
    : PopupWindow(layer, {core.lang, "UIRollcallWin_Title"}) {
    setObjectName("UIRollcallWin");
    auto* prompt =
        (new Label([&core] { return core.lang.getStrings("UIRollcallWin_Prompt", core.model.room().rollcallName()); },
                   Label::Body))
            ->wrapped()
            ->centered();
    auto* signBox = new UIButton({core.lang, "UIRollcallWin_Sign"}, UIButton::Primary);
    signBox->setObjectName("signBox");
    signBox->withIcon(EmbedUtil::BTN_SIGN)->sized(UIButton::Large)->onClick([&sign] { sign.sign(); });
    setBody(column({prompt, Gap{theme::SPACE}, {signBox, Qt::AlignHCenter}}, theme::SPACE_SMALL));
    setPreferredSize(WIDTH);

    observe(this, sign.open, [this](bool open) { setVisible(open); });
    connect(this, &Popup::closed, this, [&sign] {
        // Skips the call when the model itself closed the window.
        if (sign.open())
            sign.close();
    });
}

} // namespace parlobox
