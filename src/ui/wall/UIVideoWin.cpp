#include "ui/wall/UIVideoWin.h"

#include "client/core/Metrics.h"
#include "client/wall/VideoWin.h"
#include "ui/streams/VideoSurface.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/PopupLayer.h"
#include "ui/toolkit/ResizeManagerUtil.h"

#include <QEvent>

#include <algorithm>

namespace parlobox {

namespace {

constexpr QSize STRIP(180, DEFAULT_ROOM_NOTE_HEIGHT);

} // namespace

UIVideoWin::UIVideoWin(PopupLayer& layer, VideoWin& win)
    : PopupWindow(layer, [&win] { return win.user() ? win.user()->name().str() : QString(); }), m_win(win) {
    auto* boxUser = new VideoSurface(win.vvVideo, layer.lang());
    boxUser->setObjectName("boxUser");
    boxUser->setNameBoxVisible(false);
    boxUser->setCorners(theme::RADIUS, theme::RAISED);
    boxUser->installEventFilter(this);
    (new ResizeManagerUtil(*this))->disableResize(boxUser);
    m_body = makePanel(Surface::None, column({boxUser}, 0, theme::SPACE_SMALL));
    setBody(column({m_body}), 0);

    auto* imgReset = new IconToggle({EmbedUtil::BTN_MAX, {layer.lang(), "UIVideoWin_Restore"}, theme::TEXT_MUTED},
                                    {EmbedUtil::BTN_MIN, {layer.lang(), "UIVideoWin_Minimise"}, theme::TEXT_MUTED},
                                    [this] { return m_minimised(); });
    imgReset->setObjectName("imgReset");
    addHeaderWidget(imgReset->sized(UIButton::Small)->onClick([this] { setMinimised(!m_minimised()); }));

    observe(this, win.vvVideo.user, [this](const UserPtr& user) { user ? open() : hide(); });
    // However it was hidden, the tile must get its picture back.
    connect(this, &Popup::closed, this, [this] { m_win.close(); });
}

void UIVideoWin::open() {
    setMinimised(false);
    const QSize spare = parentWidget()->size() - size();
    move(spare.width() / 2, std::max(0, spare.height() / 2));
    show();
}

void UIVideoWin::setMinimised(bool minimised) {
    if (!m_minimised())
        m_normalPosition = pos();
    m_minimised = minimised;
    m_body->setVisible(!minimised);
    headBox()->setFixedHeight(minimised ? theme::CONTROL_HEIGHT_SMALL : theme::BAR_HEIGHT);
    setFixedSize(minimised ? STRIP : m_win.normalSize());
    move(minimised ? QPoint(0, parentWidget()->height() - STRIP.height()) : m_normalPosition);
}

bool UIVideoWin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonDblClick)
        return PopupWindow::eventFilter(watched, event);
    dismiss();
    return true;
}

} // namespace parlobox
