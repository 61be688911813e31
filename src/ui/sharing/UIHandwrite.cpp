/*
 * Shows up to two handwriting boards on a common stage and decides which of them is big.
 * UIHandwriteVideo wraps one board: it reports its size to the model and offers a hide button
 * while the pointer is over it. UIHandwrite::setHandwriteSize() does the whole arrangement from
 * the model's current state, so it can be called at any time; stage resizes, model changes and the
 * Handwrite's own signal all lead to it. Hiding and showing the small board go through
 * minHandwriteFlag, not directly to the widgets.
 */
#include "ui/sharing/UIHandwrite.h"

#include "client/core/Core.h"
#include "client/sharing/Handwrite.h"
#include "ui/sharing/SharedSurface.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/Placeholder.h"

#include <QEvent>
#include <QStackedLayout>

namespace parlobox {

namespace {

/// The small slot's share of the big one's width.
constexpr double SMALL_SLOT = 0.3;
// Takes over on stages up to about 533 wide, where the share would give less.
constexpr int SMALL_SLOT_MIN_WIDTH = 160;

} // namespace

// The surface is created before the button, and later siblings lie on top, so the button stays
// over the picture.
UIHandwriteVideo::UIHandwriteVideo(Core& core, HandwriteVideo& view, QWidget* parent)
    : QWidget(parent),
      view(view),
      m_surface(new SharedSurface(view, "pen", this)),
      m_imgHide(new IconButton("eye-slash", {core.lang, "UIHandwrite_HideSmall"}, UIButton::Overlay, this)) {
    m_surface->setObjectName("handwriteUI");
    m_surface->setCorners(theme::RADIUS, theme::WINDOW);
    m_imgHide->setObjectName("imgHide");
    m_imgHide->hide();
    m_imgHide->onClick([&core] { core.model.view.minHandwriteFlag = false; });
    observe(this, view.user, [this](const UserPtr& user) { m_surface->setUser(user); });
}

void UIHandwriteVideo::setHideButton(bool shown) {
    m_hideButton = shown;
    // A pointer that already rests on the board sends no new enter event, so its position is asked
    // for here.
    m_imgHide->setVisible(shown && underMouse());
}

void UIHandwriteVideo::enterEvent(QEnterEvent*) {
    m_imgHide->setVisible(m_hideButton);
}

void UIHandwriteVideo::leaveEvent(QEvent*) {
    m_imgHide->hide();
}

// No layout manages the two children, so they are placed by hand: the surface over the whole
// board, the button in the top right corner.
void UIHandwriteVideo::resizeEvent(QResizeEvent*) {
    m_surface->setGeometry(rect());
    m_imgHide->move(width() - m_imgHide->sizeHint().width() - theme::SPACE_SMALL, theme::SPACE_SMALL);
    view.setHandwriteSize(size());
}

UIHandwrite::UIHandwrite(Core& core, Handwrite& handwrite, QWidget* parent)
    : QWidget(parent),
      m_core(core),
      m_handwrite(handwrite),
      m_stage(new QWidget),
      m_serverHandwriteView(new UIHandwriteVideo(core, handwrite.serverHandwriteView, m_stage)),
      m_micHandwriteView(new UIHandwriteVideo(core, handwrite.micHandwriteView, m_stage)) {
    setObjectName("handwriteArea");
    m_serverHandwriteView->setObjectName("serverHandwriteView");
    m_micHandwriteView->setObjectName("micHandwriteView");
    // The stage has no layout for its boards, so its resizes have to be watched from here.
    m_stage->installEventFilter(this);
    auto* empty = new Placeholder("pen", {core.lang, "UIHandwrite_NoBoard"}, {core.lang, "UIHandwrite_NoBoardDetail"});
    auto* content = new QWidget;
    // makeBar() sets m_imgHide, which the arrangement below uses, so it has to run before the
    // binding.
    content->setLayout(column({makeBar(), {m_stage, 1}}, theme::SPACE_SMALL, theme::SPACE_SMALL));

    auto* pages = new QStackedLayout(this);
    pages->addWidget(empty);
    pages->addWidget(content);
    const LiveRoom& live = core.model.live;
    bindTo(this, [this, pages, content, empty, &live] {
        pages->setCurrentWidget(live.currentServerHandwrite() || live.currentMicHandwrite() ? content : empty);
        // Read here, so that a change of either lays the slots out again.
        (void)m_core.model.view.minHandwriteFlag();
        (void)m_handwrite.switchHandwriteFlag();
        setHandwriteSize();
    });
    connect(&handwrite, &Handwrite::handwriteSizeChanged, this, &UIHandwrite::setHandwriteSize);
}

QWidget* UIHandwrite::makeBar() {
    const Lang& lang = m_core.lang;
    auto* title = (new Label({lang, "UIHandwrite_Title"}, Label::Strong))->elided();
    auto* photograph = (new UIButton({lang, "UIHandwrite_Photograph"}, UIButton::Flat))
                           ->withIcon("camera")
                           ->sized(UIButton::Small)
                           ->onClick([this] { m_handwrite.hwPhotograph(); });
    photograph->setObjectName("hwPhotograph");
    // In spite of its name this button brings the small board back; the one that hides it sits on
    // the board.
    m_imgHide = new IconButton("pip", {lang, "UIHandwrite_ShowSmall"});
    m_imgHide->setObjectName("imgHide");
    m_imgHide->onClick([this] { m_core.model.view.minHandwriteFlag = true; });
    QWidget* bar =
        makePanel(Surface::None, row({new IconView("pen", theme::ACCENT_TEXT), {title, 1}, m_imgHide, photograph},
                                     theme::SPACE_SMALL));
    bar->setObjectName("hwHBox");
    return bar;
}

bool UIHandwrite::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_stage && event->type() == QEvent::Resize)
        setHandwriteSize();
    // False lets the stage go on to handle the event itself.
    return false;
}

// Places both boards anew from the model, without relying on how they stood before. The slots are
// pointers to the two fixed widgets, so when the boards trade places the widgets are moved and
// keep their streams.
void UIHandwrite::setHandwriteSize() {
    HandwriteVideo& big = m_handwrite.bigView();
    HandwriteVideo& small = m_handwrite.smallView();
    const bool both = big.user() && small.user();
    // The model says which view is big; comparing addresses finds the widget that shows it.
    UIHandwriteVideo* bigSlot = &big == &m_serverHandwriteView->view ? m_serverHandwriteView : m_micHandwriteView;
    UIHandwriteVideo* smallSlot = bigSlot == m_serverHandwriteView ? m_micHandwriteView : m_serverHandwriteView;
    // A board alone takes the big slot, whichever it is.
    if (!both && !big.user())
        std::swap(bigSlot, smallSlot);

    const QRect area = m_stage->rect();
    bigSlot->setGeometry(area);
    // This widget may have been the small one before, so its hide button has to be switched off.
    bigSlot->setHideButton(false);
    bigSlot->setVisible(bigSlot->view.user() != nullptr);

    const bool smallShown = both && m_core.model.view.minHandwriteFlag();
    // A stage 1000 wide gives a small slot of 300 by 225; one 400 wide would give 120, so the
    // minimum makes it 160 by 120.
    const int width = std::max(SMALL_SLOT_MIN_WIDTH, int(area.width() * SMALL_SLOT));
    const QSize size(width, width * 3 / 4);
    // QRect::bottomRight() is one pixel inside the true corner, and adding (1, 1) makes up for
    // that. On a stage 1000 wide, 999 - 300 - SPACE + 1 puts the left edge at 700 - SPACE, which
    // leaves a gap of exactly SPACE on the right.
    smallSlot->setGeometry(QRect(area.bottomRight() - QPoint(size.width(), size.height()) -
                                     QPoint(theme::SPACE, theme::SPACE) + QPoint(1, 1),
                                 size));
    smallSlot->setHideButton(true);
    smallSlot->setVisible(smallShown);
    // Either board can be the small one, so the order in which they were created cannot be relied
    // on to keep it in front.
    smallSlot->raise();
    // The bar's button shows exactly when two boards are open and the small one is hidden, so it
    // and the small board take turns.
    if (m_imgHide)
        m_imgHide->setVisible(both && !m_core.model.view.minHandwriteFlag());
}

} // namespace parlobox
