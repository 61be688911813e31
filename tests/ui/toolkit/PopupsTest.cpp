/*
 * Exercises movable windows, drop menus and full-screen display inside one 800 by 600 window.
 * Pointer input goes through the base fixture in window coordinates, so stacking and grabs take
 * part in the result. Where something can be closed or left in several ways, a loop opens it
 * afresh, runs each way and checks the same end state. The full-screen fixture builds on the menu
 * one, because Escape has to choose between an open menu and full screen. A table of pure placing
 * rules, which needs no window, comes last.
 */
#include "ToolkitTest.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/DropMenu.h"
#include "ui/toolkit/FullScreenUtil.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/PopupWindow.h"
#include "ui/toolkit/TextField.h"

#include <QSignalSpy>
#include <QStackedWidget>

namespace parlobox {
namespace {

class Windows : public ToolkitTest {
protected:
    Windows() {
        // The fields are member initialisers, so they exist before this body runs, and they pass
        // to the window with the layout.
        win.setBody(column({first, second}));
        win.setPreferredSize(300, 200);
        win.show();
    }
    // Looked up at each call, since the title moves with the window.
    QPoint title() const { return centreOf(win.headBox()->findChild<Label*>()); }

    PopupWindow win{layer, QString("Title")};
    TextField* first = new TextField({});
    TextField* second = new TextField({});
};

TEST_F(Windows, FollowThePointerFromTheTitleAndStopAtTheEdges) {
    // Centred: (800 - 300) / 2 = 250 and (600 - 200) / 2 = 200.
    EXPECT_EQ(win.pos(), QPoint(250, 200));
    click(title());
    EXPECT_EQ(win.pos(), QPoint(250, 200));
    drag(title(), title() + QPoint(30, -40));
    EXPECT_EQ(win.pos(), QPoint(280, 160));
    // The button is up by now, so the pointer must no longer carry the window along.
    moveTo({10, 10});
    EXPECT_EQ(win.pos(), QPoint(280, 160));
    drag(title(), {1, 1});
    EXPECT_EQ(win.pos(), QPoint(0, 0));
    drag(title(), {799, 599});
    // The window stops with its far edges on the layer's: 800 - 300 = 500 and 600 - 200 = 400.
    EXPECT_EQ(win.pos(), QPoint(500, 400));

    win.setDraggable(false);
    drag(title(), {1, 1});
    EXPECT_EQ(win.pos(), QPoint(500, 400));
}

TEST_F(Windows, StayCentredUntilMovedAndAlwaysInside) {
    window.resize(600, 400);
    EXPECT_EQ(win.pos(), QPoint(150, 100));
    // A move from code counts as moved too, so showing the window again must not centre it.
    win.move(280, 20);
    win.hide();
    win.show();
    EXPECT_EQ(win.pos(), QPoint(280, 20));
    window.resize(260, 400);
    // At 260 wide there is no room for 300: the window goes to x = 0 and shrinks to fit, and keeps
    // its y of 20.
    EXPECT_EQ(win.geometry(), QRect(0, 20, 260, 200));
}

TEST_F(Windows, CastAShadowThatFollowsTheirSize) {
    // At a point given in the window's own units, whatever the screen's scale.
    const auto lightness = [this](QPoint at) {
        const QImage image = window.grab().toImage();
        return image.pixelColor((QPointF(at) * image.devicePixelRatio()).toPoint()).lightness();
    };
    const int plain = lightness({2, 2});
    // The third size repeats the first, so a shadow left over from the larger size would show up.
    for (const QSize size : {QSize(300, 200), QSize(420, 260), QSize(300, 200)}) {
        win.setPreferredSize(size.width(), size.height());
        const QRect box = win.geometry();
        // The shadow must darken 6 pixels below and 3 to the left, and be gone at 30.
        EXPECT_LT(lightness(box.bottomLeft() + QPoint(box.width() / 2, 6)), plain) << size.width();
        EXPECT_LT(lightness(box.topLeft() + QPoint(-3, box.height() / 2)), plain) << size.width();
        EXPECT_EQ(lightness(box.bottomLeft() + QPoint(box.width() / 2, 30)), plain) << size.width();
        EXPECT_EQ(lightness(box.topRight() + QPoint(30, box.height() / 2)), plain) << size.width();
    }
}

TEST_F(Windows, APressRaisesOneAndALaterScreenCoversNone) {
    PopupWindow other(layer, {});
    other.setPreferredSize(100, 100);
    other.show();
    // The title lies above the smaller window, which covers just the middle of this one, so the
    // press reaches it.
    click(title());
    // Qt stacks a newly added child on top of its siblings, so the layer has to bring its pop-ups
    // back above it.
    place(new QWidget, window.rect());

    // The list runs from back to front, so the window just pressed comes last.
    EXPECT_EQ(layer.openPopups(), (QList<Popup*>{&other, &win}));
    EXPECT_TRUE(win.isAncestorOf(window.childAt(centreOf(&other))));
    layer.closeAll();
    EXPECT_TRUE(layer.openPopups().isEmpty());
}

TEST_F(Windows, TabGoesRoundInside) {
    // A field outside the window, which Tab must not reach.
    place(new TextField({}), {0, 0, 90, 40});
    QSet<QWidget*> visited;
    // Six steps go twice round the three stops.
    for (int step = 0; step < 6; ++step) {
        key(Qt::Key_Tab);
        visited += window.focusWidget();
    }
    EXPECT_EQ(visited, (QSet<QWidget*>{first, second, win.closeBox()}));
}

class Menus : public ToolkitTest {
protected:
    Menus() {
        // The action caps the value at 200, so a pick of 400 is not taken over as it stands. That
        // separates what was clicked from what the state became.
        for (int zoom : {100, 200, 400})
            items += menu.addChoice(
                QString::number(zoom), [=, this] { return chosen() == zoom; },
                [=, this] { chosen = std::min(zoom, 200); });
        anchor->onClick([this] { menu.showAt(anchor); });
    }

    Observable<int> chosen = 100;
    DropMenu menu{layer};
    QList<UIButton*> items;
    UIButton* anchor = place(new UIButton(QString("Zoom")), {100, 20, 150, 36});
};

TEST_F(Menus, OpenAtTheAnchorAndInsideTheWindow) {
    click(anchor);
    EXPECT_EQ(menu.x(), anchor->x());
    EXPECT_EQ(menu.width(), anchor->width());
    EXPECT_GT(menu.y(), anchor->geometry().bottom());

    // Moved while the menu is open. No room is left below, so the menu must change to above the
    // anchor, and since 700 + 150 passes the edge at 800, it must also shift left.
    anchor->move(700, 560);
    EXPECT_LT(menu.geometry().bottom(), anchor->y());
    EXPECT_TRUE(window.rect().contains(menu.geometry()));
}

TEST_F(Menus, CloseWithoutAPick) {
    // The anchor's own click handler opens the menu, so a second click on it must not close and
    // reopen it. Hiding the anchor comes last, as nothing here shows it again.
    const std::function<void()> ways[] = {
        [&] { click(QPoint(700, 500)); }, [&] { click(anchor); },  [&] { key(Qt::Key_Escape); },
        [&] { layer.closeMenus(); },      [&] { anchor->hide(); },
    };
    for (const auto& close : ways) {
        click(anchor);
        ASSERT_TRUE(menu.isVisible());
        close();
        EXPECT_FALSE(menu.isVisible());
    }
    EXPECT_EQ(chosen(), 100);
}

TEST_F(Menus, TheTickFollowsTheStateAndNotTheClick) {
    click(anchor);
    click(items[2]);
    EXPECT_FALSE(menu.isVisible());
    // The pick of 400 set min(400, 200) = 200, so the tick belongs to the middle item.
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[2]->isChecked());

    click(anchor);
    // In a newly opened menu, Down goes to the first item. Starting from the ticked 200 it would
    // reach 400 and leave the value at 200.
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(chosen(), 100);
}

TEST_F(Menus, ADragScrollsALongOneWithoutPicking) {
    // Forty more rows make the menu too long for the window. Each would set 0, so an accidental
    // pick cannot go unnoticed.
    for (int page = 0; page < 40; ++page)
        menu.addItem(QString::number(page), [this] { chosen = 0; });
    click(anchor);
    const QPoint before = centreOf(items[0]);
    drag(centreOf(&menu), centreOf(&menu) - QPoint(0, 120));

    EXPECT_EQ(centreOf(items[0]), before - QPoint(0, 120));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(chosen(), 100);
}

TEST_F(Menus, OptionalButtonsAndEdges) {
    ResizeWindow panel(layer);
    const QSignalSpy minimized(&panel, &ResizeWindow::minWindow);
    panel.setPreferredSize(200, 200);
    panel.showWindowButtons({.minButton = true});
    panel.enableResize();
    panel.show();
    // The panel is at (300, 200), so this is the point (443, 214), in the head, 57 pixels from the
    // right edge.
    click(panel.pos() + QPoint(200 - 66 + 9, 14));
    EXPECT_EQ(minimized.count(), 1);

    // Grabs the corner 3 pixels inside (500, 400) and moves it by (30, 10).
    drag({497, 397}, {527, 407});
    EXPECT_EQ(panel.geometry(), QRect(300, 200, 230, 210));
    drag({302, 300}, {700, 300});
    // The left edge moves while the right one stays at 300 + 230 = 530. The width stops at 50,
    // which puts x at 480.
    EXPECT_EQ(panel.geometry(), QRect(480, 200, 50, 210));
}

class FullScreen : public Menus {
protected:
    FullScreenUtil overlay{layer};
};

TEST_F(FullScreen, EveryWayBackReturnsTheElementToItsPlace) {
    auto* video = new QWidget;
    auto* screen = place(makePanel(Surface::None, row({{new QWidget, 1}, {video, 3}})), {0, 100, 400, 200});
    const QRect before = video->geometry();
    const std::function<void()> ways[] = {
        [&] { key(Qt::Key_Escape); },
        [&] { overlay.findChild<UIButton*>("exitFullScreen")->click(); },
        [&] { window.showNormal(); },
        [&] { layer.closeAll(); },
    };
    for (const auto& leave : ways) {
        overlay.addElement(video);
        EXPECT_EQ(video->parent(), screen);
        overlay.goFullScreen();
        // Adding the element and going full screen a second time must not overwrite the remembered
        // home with the overlay itself.
        overlay.addElement(video);
        overlay.goFullScreen();
        EXPECT_TRUE(window.isFullScreen());
        // The window system may resize the window later, so the geometry is waited for.
        EXPECT_TRUE(waitUntil([&] { return video->geometry() == window.rect(); }));

        leave();
        // Layouts otherwise run with later events; this forces the row to place the element before
        // its geometry is compared.
        screen->layout()->activate();
        EXPECT_FALSE(overlay.isFullScreen());
        EXPECT_FALSE(window.isFullScreen());
        EXPECT_EQ(video->parent(), screen);
        EXPECT_EQ(video->geometry(), before);
        EXPECT_TRUE(video->isVisible());
    }
}

TEST_F(FullScreen, APageOfAStackComesBackAsTheCurrentOne) {
    auto* stack = place(new QStackedWidget, {0, 100, 400, 200});
    auto* page = new QWidget;
    stack->addWidget(new QWidget);
    stack->setCurrentIndex(stack->addWidget(page));
    overlay.goFullScreen();
    // Here the element joins when full screen is already on. Taking a page out makes the stack
    // choose another current one, so the return has to restore that as well as the count.
    overlay.addElement(page);
    overlay.exitFullScreen();

    EXPECT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->currentWidget(), page);
    EXPECT_TRUE(page->isVisible());
}

TEST_F(FullScreen, EscapeClosesAMenuFirstAndAnElementMayDie) {
    overlay.goFullScreen();
    auto* video = place(new QWidget, {0, 0, 40, 30});
    overlay.addElement(video);
    // The overlay must let go of a deleted element, or leaving full screen would touch freed
    // memory.
    delete video;
    menu.showAt(anchor);

    key(Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(overlay.isFullScreen());
    key(Qt::Key_Escape);
    EXPECT_FALSE(overlay.isFullScreen());
}

TEST_F(FullScreen, AStretchedElementKeepsTheShapeItHadBefore) {
    auto* video = place(new QWidget, {0, 100, 200, 100});
    overlay.goFullScreen();
    overlay.addElement(video, {.centerHorizontally = true, .centerVertically = true, .stretchProportional = true});

    ASSERT_TRUE(waitUntil([&] { return video->width() == window.width(); }));
    // The shape was 200 by 100, so the height is half the new width.
    EXPECT_EQ(video->height(), window.width() / 2);
    EXPECT_EQ(video->y(), (window.height() - video->height()) / 2);
}

TEST(FullScreenRules, PlaceAnElementByItsOwnShape) {
    // A proportional element grows by the smaller factor: 200 by 100 in 1000 by 800 takes min(5,
    // 8) = 5, and 100 by 200 takes min(10, 4) = 4. With both anchors set the right one wins, 1000
    // - 400 - 10 = 590, and centring wins over the left one, (1000 - 400) / 2 = 300. A size of
    // zero has no shape and fills the area.
    const std::tuple<QSize, FullScreenRule, QRect> cases[] = {
        {{200, 100}, {}, {0, 0, 1000, 800}},
        {{200, 100}, {.stretchProportional = true}, {0, 0, 1000, 500}},
        {{200, 100}, {true, true, true}, {0, 150, 1000, 500}},
        {{100, 200}, {.stretchProportional = true, .anchorLeft = 5, .anchorRight = 10}, {590, 0, 400, 800}},
        {{100, 200}, {.centerHorizontally = true, .stretchProportional = true, .anchorLeft = 5}, {300, 0, 400, 800}},
        {{0, 0}, {.stretchProportional = true}, {0, 0, 1000, 800}},
    };
    for (const auto& [own, rule, expected] : cases)
        EXPECT_EQ(rule.place(own, {1000, 800}), expected);
}

} // namespace
} // namespace parlobox
