/*
 * Puts one player's volume on a vertical slider in a popup. The model holds a fraction and the
 * slider whole percent, so values are converted on each crossing.
 */
#include "ui/player/UIVolumeVSlider.h"

#include "client/player/PlayerWindow.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/PopupLayer.h"
#include "ui/toolkit/Sliders.h"

#include <cmath>

namespace parlobox {

namespace {

constexpr int SLIDER_LENGTH = 120;

} // namespace

UIVolumeVSlider::UIVolumeVSlider(PopupLayer& layer, PlayerWindow& player) : ResizeWindow(layer) {
    setObjectName("uiVolumeVSlider");
    auto* slider = new QMVSlider({layer.lang(), "Player_Volume"});
    slider->setObjectName("sVSlider");
    slider->setRange(0, 100);
    slider->setMinimumHeight(SLIDER_LENGTH);
    slider->setDataTipFormat([](int percent) { return PlayerWindow::soundHSliderFormatFunction(percent / 100.0); });
    // Rounds because 0.29 * 100 comes out just under 29 and a plain cast would show 28.
    observe(this, player.playerVolume, [slider](double volume) { slider->showValue(int(std::lround(volume * 100))); });
    // Sent on release only, so a drag sets the volume once.
    connect(slider, &QMSlider::released, this, [&player](int percent) { player.setVolume(percent / 100.0); });
    setLayout(column({{slider, Qt::AlignHCenter}}, 0, theme::SPACE));
}

} // namespace parlobox
