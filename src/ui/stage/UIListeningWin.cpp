/*
 * Shows the time left of a running count in a small window. The Listening is in charge: its
 * isCounting() shows and hides the window, and its started signal puts the window back in the
 * middle.
 */
#include "ui/stage/UIListeningWin.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"
#include "client/stage/Listening.h"
#include "ui/toolkit/Label.h"

namespace parlobox {

namespace {

constexpr int WIDTH = 250;
constexpr int HEIGHT = 150;

} // namespace

UIListeningWin::UIListeningWin(PopupLayer& layer, Core& core, Listening& listening)
    : PopupWindow(layer, {core.lang, "UIListeningWin_Title"}), m_listening(listening) {
    setObjectName("UIListeningWin");
    auto* remaining =
        (new Label([&listening] { return getMinuteTimeBySecond(listening.listenTime()); }, Label::Display))->centered();
    remaining->setObjectName("listenTime");
    auto* detail = (new Label({core.lang, "UIListeningWin_Detail"}, Label::Small))->wrapped()->centered();
    detail->setObjectName("detail");
    // A small window, so that the lesson stays in sight; the body is as tight as its text allows.
    setBody(column({remaining, detail}, theme::SPACE_TINY), theme::SPACE);
    setPreferredSize(WIDTH, HEIGHT);

    connect(&listening, &Listening::started, this, &UIListeningWin::goHome);
    observe(this, [&listening] { return listening.isCounting(); }, [this](bool counting) { setVisible(counting); });
}

// Only tells the model. The window itself goes when isCounting() turns false.
void UIListeningWin::dismiss() {
    m_listening.close();
}

void UIListeningWin::goHome() {
    // The size has to be settled first, because the centre is worked out from it.
    fit();
    const QSize spare = parentWidget()->size() - size();
    // In a parent of 1000 by 700, a window of 250 by 150 goes to (375, 275). The 0 keeps the title
    // bar in view when the parent is lower than the window.
    move(spare.width() / 2, std::max(spare.height() / 2, 0));
    show();
}

} // namespace parlobox
