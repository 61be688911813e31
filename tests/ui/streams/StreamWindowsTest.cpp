/*
 * Exercises the settings window, its menus and the zoom windows against the fixture's test
 * devices. Clicks and key presses go in through the widgets, and results are read from the
 * devices, the stored settings or the streams behind them. Other tests change the model directly
 * and check that the widgets follow.
 */
#include "ui/streams/StreamWindows.h"

#include "client/streams/ZoomVideo.h"
#include "platform/media/Camera.h"
#include "platform/media/Microphone.h"
#include "tests/support/streams/StreamsFixture.h"
#include "ui/streams/SettingMenus.h"
#include "ui/streams/UISettingWin.h"
#include "ui/streams/ZoomWindow.h"
#include "ui/toolkit/FullScreenUtil.h"
#include "ui/toolkit/PopupLayer.h"
#include "ui/toolkit/Sliders.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <algorithm>

namespace parlobox {
namespace {

class Windows : public StreamsFixture {
protected:
    using StreamsFixture::StreamsFixture;

    void SetUp() override {
        theme::apply();
        window.resize(1280, 768);
        window.show();
    }

    // Dereferences the result unchecked, so the named button must exist. Where absence is the
    // point, tests call findChild() themselves.
    QAbstractButton& button(const QString& name) { return *window.findChild<QAbstractButton*>(name); }

    bool saysNoCamera() {
        return std::ranges::any_of(window.findChildren<QLabel*>(),
                                   [](const QLabel* label) { return label->text().startsWith("No camera"); });
    }

    // Declaration order matters: each later member holds on to earlier ones, and destruction runs
    // in reverse, so the window goes last.
    QWidget window;
    PopupLayer layer{window, core.lang, core.model.metrics};
    FullScreenUtil fullScreen{layer};
    StreamWindows windows{layer, fullScreen, streams};
};

TEST_F(Windows, EverySettingAppliesAtOnceAndOnlyTheQualityIsStored) {
    streams.localVideo.publishStream();
    EXPECT_FALSE(streams.settings.uiSettingWin);
    windows.showSettings();
    EXPECT_TRUE(streams.settings.uiSettingWin);
    EXPECT_FALSE(saysNoCamera());

    button("CameraWinItem_0").click();
    button("ResolutionWinItem_1").click();
    // Microphone rows run one ahead of the devices, as row 0 means none: row 2 starts
    // microphone(1). The stored index stays 0, for the choice is applied but not saved.
    button("MicWinItem_2").click();
    QTest::keyClick(window.findChild<QMSlider*>("qHSlider"), Qt::Key_Right);

    EXPECT_TRUE(media.camera(0)->isCapturing());
    EXPECT_EQ(media.camera(0)->settings().size, QSize(176, 144));
    // One key step on the slider brings the quality to 81, and the same number is found in the
    // store below.
    EXPECT_EQ(media.camera(0)->settings().quality, 81);
    EXPECT_TRUE(media.microphone(1)->isCapturing());
    EXPECT_FALSE(button("CameraWinItem_1").isChecked());
    EXPECT_FALSE(button("ResolutionWinItem_2").isChecked());
    EXPECT_EQ(stored("videoQuality"), 81);
    EXPECT_EQ(stored("micIndex"), 0);

    button("pVideo").click();
    button("pAudio").click();
    EXPECT_FALSE(media.isCapturing());
    EXPECT_EQ(takeCalls().size(), 2);
}

TEST_F(Windows, TheBoxesFollowTheFlagsThroughAReset) {
    UISettingWin* settings = windows.showSettings();
    // Changes the flags behind the window's back, so the boxes can be right only by following
    // them.
    streams.settings.setPublishVideo();
    streams.settings.setDefault();
    EXPECT_FALSE(button("pVideo").isChecked());
    EXPECT_TRUE(button("pAudio").isChecked());

    core.stay.end();
    EXPECT_FALSE(settings->isOpen());
}

TEST_F(Windows, TheSizeInUseIsAppliedAgainByTheMenuButNotByItsRow) {
    model.connections.isCluster = true;
    streams.localVideo.publishStream();
    UISettingWin* settings = windows.showSettings();

    button("ResolutionWinItem_2").click();
    // Publishing tells the two cases apart: pressing the row of the size in use leaves it running,
    // while choosing that size in the menu applies it again and stops it.
    EXPECT_TRUE(streams.localVideo.isPublishing());
    EXPECT_TRUE(button("ResolutionWinItem_2").isChecked());

    settings->showResolutionMenu(settings->headBox());
    window.findChild<UIResolutionMenu*>()->findChildren<QAbstractButton*>()[2]->click();
    EXPECT_FALSE(streams.localVideo.isPublishing());
}

TEST_F(Windows, TheVolumeMenuOpensOnlyOnAPhoneAndStoresAFraction) {
    QWidget box(&window);
    box.show();
    windows.showSoundMenu(&box);
    EXPECT_TRUE(layer.openPopups().isEmpty());

    model.currentPlatform = PLATFORM_ANDROID;
    windows.showSoundMenu(&box);
    QTest::keyClick(window.findChild<QMSlider*>("sHSlider"), Qt::Key_Left);
    // One step down is stored as 0.79, not as 79.
    EXPECT_EQ(stored("soundVolume"), 0.79);
    emit core.notices.closeWin();
    EXPECT_TRUE(layer.openPopups().isEmpty());
}

TEST_F(Windows, ClosingTheZoomWindowOrLeavingFullScreenRestoresTheSource) {
    VideoView view(streams);
    view.user = makeUser("8", "Ann");

    view.openZoomVideo(ZoomVideo::MIDDLE, true);
    auto* zoom = window.findChild<ZoomWindow*>();
    EXPECT_EQ(zoom->size(), QSize(640, 480));
    zoom->dismiss();
    EXPECT_NE(view.inStream(), nullptr);

    view.openZoomVideo(ZoomVideo::MIDDLE, true);
    // Going from the middle size to the largest closes the zoom window but must not hand the
    // picture back: the source stays empty until Escape ends full screen.
    view.openZoomVideo(ZoomVideo::MAX, true);
    EXPECT_TRUE(fullScreen.isFullScreen());
    EXPECT_FALSE(zoom->isOpen());
    EXPECT_EQ(view.inStream(), nullptr);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_NE(view.inStream(), nullptr);

    view.openZoomVideo(ZoomVideo::MAX, true);
    // Here the close comes from the streams' side, and full screen has to end with it.
    streams.zoom().closeZoomVideoView();
    EXPECT_FALSE(fullScreen.isFullScreen());
}

struct WindowsWithoutDevices : Windows {
    // The single video device is a screen capture, which is not offered as a camera, and there are
    // no microphones.
    WindowsWithoutDevices() : Windows({"pattern:VQMScrCap"}, {}) {}
};

TEST_F(WindowsWithoutDevices, TheSettingsSaySo) {
    windows.showSettings();
    EXPECT_EQ(window.findChild<QAbstractButton*>("CameraWinItem_0"), nullptr);
    EXPECT_TRUE(saysNoCamera());
    EXPECT_EQ(button("MicWinItem_0").text(), "No microphone found");
    button("MicWinItem_0").click();
    EXPECT_TRUE(button("MicWinItem_0").isChecked());
    // Row 0 remains selectable without a device and stands for index -1.
    EXPECT_EQ(model.settings.micIndex(), -1);
}

} // namespace
} // namespace parlobox
