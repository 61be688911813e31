/*
 * Checks the toolkit's controls by sending them real Qt events and reading back text, geometry,
 * pixels and signals. Widgets are mostly put into the fixture's window with place(), at fixed
 * coordinates on which the expected numbers depend. Spies and small listeners record what a
 * control reports, in order, so that missing and surplus reports both fail.
 */
#include "ToolkitTest.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ContextMenuUtil.h"
#include "ui/toolkit/EventUtil.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/Sliders.h"
#include "ui/toolkit/TextField.h"

#include <QListWidget>
#include <QSignalSpy>

namespace parlobox {
namespace {

using Controls = ToolkitTest;

TEST_F(Controls, FollowTheLanguageUntilTheirCaptionIsReplaced) {
    const Caption cancel(lang, "Public_Cancel");
    const UIButton button(cancel);
    const IconButton icon("x", cancel);
    const TextField field(cancel);
    Label replaced(cancel);
    // A plain string takes the place of the translated caption, so the language change below must
    // leave it alone.
    replaced.setCaption(QString("Ann"));

    lang.changeLan("zh_CN");

    for (const QString& text : {button.text(), icon.toolTip(), icon.accessibleName(), field.placeholderText()})
        EXPECT_EQ(text, "取消");
    EXPECT_EQ(replaced.text(), "Ann");
}

TEST_F(Controls, AToggleAndABadgeFollowTheirState) {
    Observable<bool> open = true;
    // The first pair belongs to true and the second to false, so closing shows "mic-mute". The
    // badge goes by its text and is hidden while that is empty.
    const IconToggle toggle({"mic", QString("Mute")}, {"mic-mute", QString("Unmute")}, [&] { return open(); });
    auto* badge = new Badge([&] { return open() ? QString() : QString("Muted"); });
    // Declared after the state that the badge's function reads, so the panel is destroyed before
    // it.
    const std::unique_ptr<QFrame> panel(place(makePanel(Surface::None, row({badge})), {0, 0, 90, 40}));
    EXPECT_FALSE(badge->isVisible());

    open = false;

    EXPECT_EQ(toggle.iconName(), "mic-mute");
    EXPECT_EQ(toggle.accessibleName(), "Unmute");
    EXPECT_TRUE(badge->isVisible());
}

TEST_F(Controls, TheFocusRingAppearsWithTheKeyboard) {
    auto* first = place(new UIButton({}), {0, 0, 90, 36});
    auto* second = place(new UIButton({}), {100, 0, 90, 36});
    // Samples the middle of the top edge of a button 90 wide, away from the corners.
    const auto hasRing = [](QWidget* button) { return button->grab().toImage().pixelColor(45, 0) == theme::FOCUS; };
    // A widget has the focus only in an active window, so without this the wait below could not
    // succeed.
    window.activateWindow();
    first->setFocus();
    ASSERT_TRUE(waitUntil([&] { return first->hasFocus(); }));
    EXPECT_FALSE(hasRing(first));

    key(Qt::Key_Tab);
    EXPECT_TRUE(hasRing(second));
}

// While composed text is pending, Return belongs to the input method and must not submit. The
// second event commits the text and leaves nothing pending, so the next Return submits exactly
// once.
template <typename Field>
void expectEnterWaitsForTheInputMethod(Field& field) {
    const QSignalSpy submitted(&field, &Field::submitted);
    QInputMethodEvent composing("ni", {});
    QApplication::sendEvent(&field, &composing);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(submitted.count(), 0);

    QInputMethodEvent done;
    done.setCommitString("你");
    QApplication::sendEvent(&field, &done);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(submitted.count(), 1);
}

TEST_F(Controls, EnterSendsNothingDuringComposition) {
    TextField field({});
    expectEnterWaitsForTheInputMethod(field);
    TextBox area({});
    area.setSubmitsOnEnter(true);
    expectEnterWaitsForTheInputMethod(area);
    QTest::keyClick(&area, Qt::Key_Return, Qt::ShiftModifier);
    // The single line break comes from Shift+Return; the earlier presses of Return added none.
    EXPECT_EQ(area.toPlainText(), "你\n");
}

TEST_F(Controls, TooltipsArePlainTextAndStayInTheWindow) {
    const QString markup = "<img src='/etc/passwd'>";
    auto* button = place(new IconButton("x", markup), {0, 564, 36, 36});
    auto* list = place(new QListWidget, {100, 0, 200, 200});
    list->addItem("Ann");
    list->item(0)->setToolTip(markup);
    // An item's tip is requested through the list's viewport, the widget that receives the event
    // and whose coordinates locate the item.
    for (QWidget* owner : std::initializer_list<QWidget*>{button, list->viewport()}) {
        QHelpEvent request(QEvent::ToolTip, {9, 9}, owner->mapToGlobal(QPoint(9, 9)));
        QApplication::sendEvent(owner, &request);
        const auto* tip = window.findChild<UIToolTip*>();
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->text(), markup);
        EXPECT_EQ(tip->findChild<QLabel*>()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(window.rect().contains(tip->geometry()));
        // A key press dismisses the tip. It must be gone before the next round, or findChild()
        // could return the old one.
        key(Qt::Key_A);
        EXPECT_FALSE(window.findChild<UIToolTip*>());
    }
}

TEST_F(Controls, AnAnchoredTipCanEndAtItsOffset) {
    auto* anchor = place(new QWidget, {400, 300, 50, 20});
    auto* tip = new UIUserTip("Ann", {{"Account", "ann"}, {"Address", "10.0.0.1", true}, {"Phone", ""}}, false);
    layer.toolTips().showToolTip(tip, *anchor, {}, {anchor, -2, 22, true, true});

    // The anchor's corner (400, 300) moved by (-2, 22) gives (398, 322), where the tip's lower
    // right corner has to lie. Position plus size is used because QRect::bottomRight() falls one
    // short of it.
    EXPECT_EQ(tip->pos() + QPoint(tip->width(), tip->height()), QPoint(398, 322));
    EXPECT_EQ(tip->findChildren<Label*>().size(), 3);
}

TEST_F(Controls, TheHighlightEndsAtTheCentreOfTheThumb) {
    auto* across = place(new QMHSlider({}), {0, 0, 120, 20});
    auto* up = place(new QMVSlider({}), {0, 50, 20, 120});
    // On a length of 120 the thumb's centre runs from 10 to 110, so 30 of 100 gives 10 + 30 = 40.
    // With a maximum of 0 nothing can move: the horizontal highlight stays at 10 and the vertical
    // one at 110.
    const std::tuple<int, int, int, int> cases[] = {
        {100, 0, 10, 10}, {100, 30, 40, 40}, {9, 9, 110, 110}, {0, 0, 10, 110}};
    for (const auto& [maximum, value, width, height] : cases) {
        for (QSlider* slider : std::initializer_list<QSlider*>{across, up}) {
            // The maximum goes first, because setValue() clamps to the range in force.
            slider->setMaximum(maximum);
            slider->setValue(value);
        }
        EXPECT_EQ(across->highlightRect().width(), width);
        EXPECT_EQ(up->highlightRect().height(), height);
        // The vertical highlight grows from the lower end; QRect::bottom() is inclusive, hence 119
        // for a height of 120.
        EXPECT_EQ(up->highlightRect().bottom(), 119);
    }
}

TEST_F(Controls, ASliderReportsOnlyWhatTheUserDoes) {
    auto* slider = place(new QMHSlider({}), {100, 100, 120, 20});
    slider->setDataTipFormat([](int value) { return QString("%1%").arg(value); });
    const QSignalSpy dragged(slider, &QMSlider::dragged);
    const QSignalSpy released(slider, &QMSlider::released);
    slider->showValue(90);
    EXPECT_TRUE(dragged.isEmpty());

    // The slider starts at x = 100 and its thumb's centre at 10 within it, so x = 130 means 20 and
    // x = 160 means 50.
    press({130, 110});
    moveTo({160, 110});
    // A value shown from outside during a drag is ignored, or the tip would say 91%.
    slider->showValue(91);
    EXPECT_EQ(window.findChild<UIToolTip*>()->text(), "50%");
    EXPECT_TRUE(released.isEmpty());
    release({160, 110});
    QTest::keyClick(slider, Qt::Key_Right);

    using Reports = QList<QVariantList>;
    // The key press counts as both a drag and a release, so 51 is in both lists, while the shown
    // 90 and 91 are in neither.
    EXPECT_EQ(Reports(dragged), (Reports{{20}, {50}, {51}}));
    EXPECT_EQ(Reports(released), (Reports{{50}, {51}}));
    EXPECT_FALSE(window.findChild<UIToolTip*>());
}

TEST_F(Controls, AContextMenuFindsItemsByIndexOrFirstCaption) {
    QStringList heard;
    ContextMenuUtil menu(window);
    const auto note = [&](const QAction* item, const QString& by) { heard += item->text() + by; };
    QObject::connect(&menu, &ContextMenuUtil::menuItemSelect,
                     [listener = EventUtil::create(note, QString(" chosen"))](QAction* item) { listener(item); });
    QAction* first = menu.add({"Copy", [&] { heard += "handler"; }, true});
    QAction* second = menu.add({"Copy", [] {}});
    // Inserts before the first item captioned "Copy", which puts "Cut" at index 0.
    QAction* cut = menu.insert("Copy", {"Cut", [] {}});
    EXPECT_EQ(menu.customItems(), (QList{cut, first, second}));

    menu.remove(0);
    // A caption that no item has removes nothing.
    menu.remove("Paste");
    menu.getItem("Copy")->trigger();
    EXPECT_EQ(menu.customItems(), (QList{first, second}));
    // The item's own handler runs before the menu's signal, and the listener adds its bound text.
    // Of the two "Copy" items the first was triggered, as the second has an empty handler.
    EXPECT_EQ(heard, (QStringList{"handler", "Copy chosen"}));
}

TEST_F(Controls, AWrappedLabelStaysLowerThanAScreenWhateverItsText) {
    Label* label = place((new Label(QString(100'000, u'9')))->wrapped(), {0, 0, 300, 40});

    const int height = label->heightForWidth(300);

    EXPECT_LT(height, 2'000);
    // The lower bound makes sure that the limit still leaves well over a few lines of the text.
    EXPECT_GT(height, 20 * label->fontMetrics().height());
}

} // namespace
} // namespace parlobox
