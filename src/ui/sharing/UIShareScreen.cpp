/*
 * Shows another user's shared screen, or a placeholder while nobody shares. The current sharer
 * selects the page and the name on the surface; the Sharing's scale decides how the picture is
 * fitted. Picking from the menu only sets the scale in the Sharing, and the view follows by
 * observing it, so a change from elsewhere takes the same path through applyScale().
 */
#include "ui/sharing/UIShareScreen.h"

#include "client/core/Core.h"
#include "client/sharing/Sharing.h"
#include "ui/sharing/SharedSurface.h"
#include "ui/sharing/UISSScaleMenu.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/Placeholder.h"

#include <QStackedLayout>

namespace parlobox {

// The surface is made without a parent; it gets one when the content page's layout takes it in.
UIShareScreen::UIShareScreen(Core& core, Sharing& sharing, PopupLayer& popups, QWidget* parent)
    : QWidget(parent),
      m_core(core),
      m_sharing(sharing),
      m_popups(popups),
      m_surface(new SharedSurface(sharing.uiShareScreen, "display")) {
    setObjectName("shareScreenArea");
    m_surface->setObjectName("shareScreenUI");
    m_surface->setCorners(theme::RADIUS, theme::WINDOW);
    auto* empty =
        new Placeholder("display", {core.lang, "UIShareScreen_NoShare"}, {core.lang, "UIShareScreen_NoShareDetail"});
    auto* content = new QWidget;
    content->setLayout(column({makeBar(), {m_surface, 1}}, theme::SPACE_SMALL, theme::SPACE_SMALL));

    auto* pages = new QStackedLayout(this);
    pages->addWidget(empty);
    pages->addWidget(content);
    observe(this, core.model.live.currentShareScreenUser, [=, this](const UserPtr& sharer) {
        pages->setCurrentWidget(sharer ? content : empty);
        m_surface->setUser(sharer);
    });
    observe(this, [&sharing] { return sharing.scale(); }, [this](double scale) { applyScale(scale); });
}

QWidget* UIShareScreen::makeBar() {
    const Lang& lang = m_core.lang;
    const LiveRoom& live = m_core.model.live;
    auto* title = (new Label(
                       [&lang, &live] {
                           // The sharer is null while nobody shares, and the title is then built
                           // with an empty name.
                           const UserPtr sharer = live.currentShareScreenUser();
                           return lang.getStrings("UIShareScreen_Sharing", sharer ? sharer->name().str() : QString());
                       },
                       Label::Strong))
                      ->elided();
    // The caption is a function of the scale, so the box names the current choice without being
    // told of a pick.
    m_sBox = (new UIButton([&lang, this] { return lang.getString(scaleKey(m_sharing.scale())); }, UIButton::Flat))
                 ->withIcon("aspect-ratio")
                 ->withChevron()
                 ->sized(UIButton::Small)
                 ->onClick([this] { showSSScaleMenu(); });
    m_sBox->setObjectName("sBox");
    QWidget* bar = makePanel(
        Surface::None, row({new IconView("display", theme::ACCENT_TEXT), {title, 1}, m_sBox}, theme::SPACE_SMALL));
    bar->setObjectName("ssHBox");
    return bar;
}

// The menu is made on first use. The QPointer turns null if the menu is deleted elsewhere, and the
// next click then makes a new one.
void UIShareScreen::showSSScaleMenu() {
    if (!m_menu)
        m_menu = new UISSScaleMenu(m_popups, m_core.lang, m_sharing);
    // Set at each opening, since the box's width can change with its caption.
    m_menu->setPreferredSize(m_sBox->width());
    m_menu->showAt(m_sBox, Qt::BottomEdge, Qt::AlignLeft);
}

// Turns one scale into the surface's two settings: actual gives natural size, fill gives a picture
// that covers the area, and the rest fit inside it. Actual also sets the plain fitted mode, which
// the surface uses until the stream has a size.
void UIShareScreen::applyScale(double scale) {
    m_surface->setNaturalSize(scale == Sharing::SCALE_ACTUAL);
    m_surface->setAspectMode(scale == Sharing::SCALE_FILL ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
}

} // namespace parlobox
