/*
 * Drives the message box, the toast, the loading box and the tip line on a manual clock, so time
 * limits are checked to the millisecond without waiting. The widgets share the window, pop-up
 * layer and clock of ToolkitTest. Callbacks gather the answers to a question in a list; the tests
 * then compare that list, the texts or the visibility after a click, a key or a step of the clock.
 */
#include "ToolkitTest.h"
#include "platform/system/Random.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/TextField.h"
#include "ui/toolkit/UIAlert.h"
#include "ui/toolkit/UILoad.h"
#include "ui/toolkit/UIPop.h"
#include "ui/toolkit/UITips.h"

namespace parlobox {
namespace {

class MessageBox : public ToolkitTest {
protected:
    // Each callback appends its own word, so the list tells both which answer came and how often.
    void ask(int seconds = 0) {
        box.showYesAndNo("Sure?", {}, [this] { answers += "yes"; }, [this] { answers += "no"; }, seconds);
    }
    UIButton* button(const char* name) const { return box.findChild<UIButton*>(name); }

    // Uses the base fixture's layer and clock, which are destroyed after it.
    UIAlert box{layer, clock};
    QStringList answers;
};

TEST_F(MessageBox, EveryWayOutAnswersExactlyOnce) {
    // Leaving by the close buttons, Escape or the three seconds running out counts as "no";
    // close(false) leaves with no answer.
    const std::pair<std::function<void()>, QStringList> ways[] = {
        {[&] { click(button("btnOk")); }, {"yes"}},
        {[&] { QTest::keyClick(button("btnOk"), Qt::Key_Return); }, {"yes"}},
        {[&] { click(button("btnClose")); }, {"no"}},
        {[&] { click(box.closeBox()); }, {"no"}},
        {[&] { key(Qt::Key_Escape); }, {"no"}},
        {[&] { clock.advance(3s); }, {"no"}},
        {[&] { box.close(false); }, {}},
    };
    for (const auto& [leave, expected] : ways) {
        answers.clear();
        ask(3);
        leave();
        EXPECT_FALSE(box.isVisible());
        // The box is already hidden, so this close must add nothing. A second answer would turn
        // {"yes"} into {"yes", "no"}.
        box.close();
        EXPECT_EQ(answers, expected);
    }
}

TEST_F(MessageBox, ANewShowReplacesTheQuestionAndItsTimedClose) {
    ask(3);
    // Empty options keep the last message, but drop the callbacks, the second button and the
    // three-second limit. If the old limit still ran, the minute that follows would close the box.
    box.show({});
    clock.advance(1min);

    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.msg(), "Sure?");
    EXPECT_EQ(box.accessibleName(), lang.getString("Public_SystemInfo"));
    EXPECT_FALSE(button("btnClose")->isVisible());
    box.ok();
    EXPECT_TRUE(answers.isEmpty());
}

TEST_F(MessageBox, AnAnswerMayRaiseTheNextBox) {
    // The callback shows the same box again while the click is still being handled. If the box hid
    // itself after calling back, the new message would vanish with it.
    box.showYesAndNo("Delete?", {}, [&] { box.showFail("Could not delete"); });
    click(button("btnOk"));

    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.msg(), "Could not delete");
}

TEST_F(MessageBox, ModalityIsPerShow) {
    int clicks = 0;
    auto* behind = place((new UIButton(QString("Log in")))->onClick([&] { ++clicks; }), {0, 0, 90, 40});
    auto* field = place(new TextField({}), {0, 50, 90, 40});
    box.showAlert("Hello");
    click(behind);
    EXPECT_EQ(clicks, 1);

    // The last argument makes this one show modal: the click behind is swallowed, so the count
    // stays at 1, and Escape does not close the box.
    box.showAlert("Upgrade", 0, false, true);
    click(behind);
    // Sent straight to the field, so the empty text shows that typing is blocked, not merely that
    // the focus is elsewhere.
    QTest::keyClick(field, Qt::Key_A);
    key(Qt::Key_Escape);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(box.isVisible());

    box.showAlert("Hello");
    click(behind);
    EXPECT_EQ(clicks, 2);
}

TEST_F(MessageBox, GrowsWithItsTextButKeepsItsButtonsInTheWindow) {
    box.showAlert("Short");
    const int small = box.height();
    box.showAlert(QString(300, 'x'));
    EXPECT_GT(box.height(), small);

    // The click goes to a point in the 600-pixel-high window, so it could not close the box if the
    // text had pushed the button out of it.
    box.showAlert(QString(9000, 'x'));
    click(button("btnOk"));
    EXPECT_FALSE(box.isVisible());
}

TEST_F(MessageBox, ButtonsTakeTheirDesignSizeAtTheScaleOfTheirMaking) {
    // The window here has no room size yet, so the scale is 1.
    box.showYesAndNo("Sure?", {}, {}, {});
    for (const char* name : {"btnOk", "btnClose"}) {
        EXPECT_GE(button(name)->width(), 150) << name;
        EXPECT_GE(button(name)->height(), 74) << name;
    }

    // At 1280 by 768 the scale is 0.711: whole parts of 150 and 74 times it.
    metrics.onresizeHandler(1280, 768);
    UIAlert second{layer, clock};
    second.showAlert("Done");
    auto* ok = second.findChild<UIButton*>("btnOk");
    // 150 * 0.711 = 106.65 gives 106, and 74 * 0.711 = 52.6 gives 52.
    EXPECT_EQ(ok->mw(), 106);
    EXPECT_EQ(ok->mh(), 52);
    EXPECT_GE(ok->width(), 106);
    EXPECT_EQ(ok->height(), 52);
    // A later scale leaves a made button as it is.
    EXPECT_EQ(button("btnOk")->mh(), 74);
}

using Toast = ToolkitTest;

TEST_F(Toast, HidesAfterItsOwnTimeOrOnAClick) {
    UIPop toast(layer, clock);
    toast.show("First");
    // The second show must start a fresh 2000 ms. Left running, the first one's time would hide
    // the toast 500 ms later.
    clock.advance(1500ms);
    toast.show("Second");
    clock.advance(1999ms);
    EXPECT_TRUE(toast.isVisible());
    clock.advance(1ms);
    EXPECT_FALSE(toast.isVisible());

    toast.show("Timed");
    // A time of 0 means no limit, and it must also cancel the one that "Timed" has just started.
    toast.show("Stays", 0);
    clock.advance(1h);
    EXPECT_TRUE(toast.isVisible());
    click(&toast);
    EXPECT_FALSE(toast.isVisible());
}

TEST_F(Toast, LoadingBoxTakesNoFocusAndNeverCoversAQuestion) {
    auto* field = place(new TextField({}), {0, 0, 90, 40});
    field->setFocus();
    UILoad load(layer);
    load.show("", false);
    EXPECT_FALSE(load.isVisible());
    load.show("Loading");
    EXPECT_EQ(window.focusWidget(), field);

    UIAlert box(layer, clock);
    box.showAlert("Hello");
    load.show("Loading");
    // The loading box was shown last, yet the topmost widget at its centre must belong to the
    // question.
    EXPECT_TRUE(box.isAncestorOf(window.childAt(centreOf(&load))));
    box.close();
    EXPECT_EQ(window.focusWidget(), field);
    click(&load);
    EXPECT_FALSE(load.isVisible());
}

class TipLine : public ToolkitTest {
protected:
    QStringList list{"one", "two"};
    bool checkPortFlag = true;
    Random random{1};
    // The lambdas read the fields at each call, so a test can change the list or the flag while
    // the tips run.
    UITips tips{layer, clock, random, {[this] { return list; }, [this] { return checkPortFlag; }}};
};

TEST_F(TipLine, ThePortHintComesAfterTwentySecondsOfEachShowingAndStays) {
    for (int showing = 0; showing < 2; ++showing) {
        tips.show("Connecting");
        EXPECT_EQ(tips.tipsMsg(), "");
        clock.advance(10s);
        // A show while the line is open must not restart the count: 10 s + 9.999 s still gives a
        // tip, and one millisecond more brings the hint. The second pass of the loop checks that
        // close() resets the count.
        tips.show("Still connecting");
        clock.advance(9999ms);
        EXPECT_TRUE(list.contains(tips.tipsMsg()));
        clock.advance(1ms);
        EXPECT_TRUE(tips.tipsMsg().contains("1935"));
        clock.advance(1min);
        EXPECT_TRUE(tips.tipsMsg().contains("1935"));
        EXPECT_TRUE(tips.isVisible());
        tips.close();
    }
}

TEST_F(TipLine, TipsGoOnOnceVideoHasConnected) {
    tips.show();
    clock.advance(16s);
    // The flag drops at 16 s, before the hint is due at 20 s, so the rotation goes on past that
    // point.
    checkPortFlag = false;
    clock.advance(1min);
    EXPECT_TRUE(list.contains(tips.tipsMsg()));
}

TEST_F(TipLine, OnlyTheOpeningShowStartsARotation) {
    tips.sm("Too early", "Ignored");
    EXPECT_FALSE(tips.isVisible());
    tips.show("Chat", false);
    // The line was opened without rotation, so this show changes the subject but starts no tips.
    tips.show("Video");
    clock.advance(1min);
    EXPECT_EQ(tips.tipsSubject(), "Video");
    EXPECT_EQ(tips.tipsMsg(), "");

    tips.close();
    // With an empty list the port hint stays away too, although the flag is true and the minute
    // passes its twenty seconds.
    list.clear();
    tips.show();
    clock.advance(1min);
    EXPECT_EQ(tips.tipsMsg(), "");
}

} // namespace
} // namespace parlobox
