/*
 * Builds two small popups over the stream settings: a volume slider and a list of capture sizes.
 * Both read their state from the model and hand the user's choice to the settings, so a change
 * made elsewhere shows here too.
 */
#include "ui/streams/SettingMenus.h"

#include "client/core/Core.h"
#include "client/streams/Streams.h"
#include "client/streams/VideoModes.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/Sliders.h"

namespace parlobox {

namespace {

constexpr int SOUND_MENU_WIDTH = 220;
constexpr int RESOLUTION_MENU_HEIGHT = 200;

} // namespace

QString sizeLabel(const VideoMode& mode) {
    return QString("%1*%2").arg(mode.width).arg(mode.height);
}

UIHSoundMenu::UIHSoundMenu(PopupLayer& layer, Streams& streams) : ResizeWindow(layer) {
    auto* slider = new QMHSlider({streams.core.lang, "UIHSoundMenu_Volume"});
    slider->setObjectName("sHSlider");
    slider->setRange(0, 100);
    slider->setDataTipFormat([](int percent) { return QString::number(percent); });
    // The model holds a fraction and the slider a percentage. Adding a half rounds to the nearest:
    // 0.29 * 100 comes out just under 29, which truncation alone would show as 28.
    observe(this, streams.core.model.settings.soundVolume,
            [slider](double volume) { slider->showValue(toInt(volume * 100 + 0.5)); });
    connect(slider, &QMSlider::released, this,
            [&streams](int percent) { streams.settings.soundHSliderRelease(percent / 100.0); });
    connect(&streams.core.notices, &Notices::closeWin, this, &QWidget::hide);
    setLayout(row({new IconView("volume-up-fill"), {slider, 1}}, theme::SPACE_SMALL, theme::SPACE));
    setPreferredSize(SOUND_MENU_WIDTH);
}

UIResolutionMenu::UIResolutionMenu(PopupLayer& layer, Streams& streams) : DropMenu(layer) {
    // The callbacks keep references to the table's elements, so VIDEO_MODES must outlive the menu.
    for (const VideoMode& mode : VIDEO_MODES)
        addChoice(
            sizeLabel(mode), [&streams, &mode] { return streams.core.model.settings.videoModeWitdh() == mode.width; },
            [&streams, &mode] { streams.settings.whChange(mode.width); });
    setPreferredSize(0, RESOLUTION_MENU_HEIGHT);
    // Over the size box's bottom line, as the other drop-down lists.
    setAnchorGap(-1);
}

} // namespace parlobox
