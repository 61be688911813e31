/*
 * Builds a settings window with a camera and a microphone section, made of check boxes, radio
 * buttons, size buttons and a quality slider. The checkable controls go through one helper, which
 * ties their checked state to a function of the model and their click to an action on the
 * settings. Data thus runs from click to settings to model and back to the control, which keeps no
 * state of its own. The device rows are laid out once, in the constructor, while their texts are
 * read again later.
 */
#include "ui/streams/UISettingWin.h"

#include "client/core/Core.h"
#include "client/streams/Streams.h"
#include "client/streams/VideoModes.h"
#include "ui/streams/SettingMenus.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollerUtil.h"
#include "ui/toolkit/Sliders.h"

#include <QGridLayout>

#include <algorithm>

namespace parlobox {

namespace {

constexpr int WIDTH = 480;
constexpr int LONGEST_NAME = WIDTH - 100;
constexpr int SIZES_IN_A_ROW = 4;

/// Makes a control show `isOn`, a function of Observables, and nothing else: a click only acts.
template <typename Button>
Button* following(Button* button, const QString& name, const std::function<bool()>& isOn,
                  const std::function<void()>& act) {
    button->setObjectName(name);
    button->setCheckable(true);
    // Radio buttons exclude their siblings by default, and Qt then refuses to uncheck the checked
    // one by code. Here the model alone decides which one is checked, so that behaviour has to be
    // off.
    button->setAutoExclusive(false);
    bindTo(button, [=] { button->setChecked(isOn()); });
    // Qt has already toggled the button when this runs. If the action leaves the model as it was,
    // the binding has nothing to react to, so the state is set again by hand. Clicking the radio
    // button already in use, for instance, must not leave it unchecked.
    QObject::connect(button, &QAbstractButton::clicked, button, [=] {
        act();
        button->setChecked(isOn());
    });
    return button;
}

/// Reads the entry again when the language changes, which renames a few. A long name keeps both its ends.
Caption labelOf(const DeviceChoice& choice, const std::function<std::vector<DeviceChoice>()>& list) {
    // Finds the entry by its index, not by its position or text. If the device has left the list,
    // the label it had when the row was made stays.
    return [choice, list] {
        const std::vector<DeviceChoice> choices = list();
        const auto now = std::ranges::find(choices, choice.index, &DeviceChoice::index);
        return QFontMetrics(theme::font())
            .elidedText(now == choices.end() ? choice.label : now->label, Qt::ElideMiddle, LONGEST_NAME);
    };
}

QLayout* heading(const QString& icon, const Caption& title, QCheckBox* publish) {
    return row({new IconView(icon, theme::ACCENT_TEXT), new Label(title, Label::Strong), Stretch{}, publish});
}

} // namespace

UISettingWin::UISettingWin(PopupLayer& layer, Streams& streams)
    : PopupWindow(layer, {streams.core.lang, "UISettingWin_Title"}),
      m_streams(streams),
      m_model(streams.core.model),
      m_lang(streams.core.lang) {
    // The sections read m_model, m_lang and m_streams, which the initialiser list has set by now.
    QLayout* sections =
        column({cameraSection(), makeDivider(), microphoneSection()}, theme::SPACE_LARGE, theme::SPACE_LARGE);
    setBody(column({new ScrollerUtil(sections)}), 0);
    setPreferredSize(WIDTH);
    streams.settings.uiSettingWin = true;
}

// The menu is made at the first call and reused afterwards; the weak pointer lets it be made again
// if it has been destroyed.
void UISettingWin::showResolutionMenu(QWidget* box) {
    if (!m_resolutionMenu)
        m_resolutionMenu = new UIResolutionMenu(layer(), m_streams);
    m_resolutionMenu->showAt(box);
}

QLayout* UISettingWin::cameraSection() {
    // The flag is 0 while the camera is published, so the test looks inverted. The click asks the
    // model for the opposite of its present state rather than reading the box, which has already
    // toggled itself.
    const auto isOn = [this] { return m_model.self().publishVideoFlag() == 0; };
    auto* pVideo = following(makeCheckBox({m_lang, "UISettingWin_PublishVideo"}), "pVideo", isOn,
                             [this, isOn] { m_streams.settings.pVideoChange(!isOn()); });
    return column(
        {heading("camera-video-fill", {m_lang, "UISettingWin_Camera"}, pVideo), cameraItems(),
         column({new Label({m_lang, "UISettingWin_Resolution"}, Label::Small), resolutionItems()}),
         column({new Label({m_lang, "UISettingWin_Quality"}, Label::Small), qualityRow()}, theme::SPACE_TINY)},
        theme::SPACE);
}

QLayout* UISettingWin::microphoneSection() {
    // As for the camera, 0 means that the sound is published.
    const auto isOn = [this] { return m_model.self().publishAudioFlag() == 0; };
    auto* pAudio = following(makeCheckBox({m_lang, "UISettingWin_PublishAudio"}), "pAudio", isOn,
                             [this, isOn] { m_streams.settings.pAudioChange(!isOn()); });
    return column({heading("mic-fill", {m_lang, "UISettingWin_Microphone"}, pAudio), micItems()}, theme::SPACE);
}

QLayout* UISettingWin::cameraItems() {
    Devices& devices = m_streams.devices;
    QBoxLayout* items = column({}, theme::SPACE_TINY);
    for (const DeviceChoice& camera : devices.camData()) {
        const int index = camera.index;
        // An index that resolves to a different camera gets no row, since choosing it would not
        // give the camera it names.
        if (devices.usableCamera(index) != index)
            continue;
        // The stored index goes through usableCamera before it is compared, so the checked row is
        // the camera that index resolves to, even when the stored one cannot be used itself.
        items->addWidget(following(
            makeRadioButton(labelOf(camera, [&devices] { return devices.camData(); })),
            "CameraWinItem_" + QString::number(index),
            [this, index] { return m_streams.devices.usableCamera(m_model.settings.camIndex()) == index; },
            [this, index] { m_streams.settings.chooseCamera(index); }));
    }
    // Tests the rows made and not the device list, because the loop may have skipped every entry.
    if (items->count() == 0)
        items->addWidget((new Label({m_lang, "UISettingWin_CurrentlyNoCamera"}, Label::Muted))->wrapped());
    return items;
}

QLayout* UISettingWin::resolutionItems() {
    auto* grid = new QGridLayout;
    grid->setSpacing(theme::SPACE_SMALL);
    // Sizes fill the grid row by row: position 5 lands in row 1, column 1. The callbacks refer to
    // the table's own elements, not to a copy in the loop.
    for (int position = 0; const VideoMode& mode : VIDEO_MODES) {
        const auto isChosen = [this, &mode] { return m_model.settings.videoModeWitdh() == mode.width; };
        UIButton* item = following(new UIButton(sizeLabel(mode)), "ResolutionWinItem_" + QString::number(position),
                                   isChosen, [this, isChosen, &mode] {
                                       // A click on the size in use does nothing here, whereas the
                                       // drop-down menu applies it again.
                                       if (!isChosen())
                                           m_streams.settings.whChange(mode.width);
                                   });
        grid->addWidget(item->sized(UIButton::Small), position / SIZES_IN_A_ROW, position % SIZES_IN_A_ROW);
        // Equal stretch keeps the columns equally eager to grow. The increment sits in this last
        // use of the position, so it must stay after the name and the cell have been worked out.
        grid->setColumnStretch(position++ % SIZES_IN_A_ROW, 1);
    }
    return grid;
}

QLayout* UISettingWin::qualityRow() {
    auto* slider = new QMHSlider({m_lang, "UISettingWin_Quality"});
    slider->setObjectName("qHSlider");
    slider->setRange(1, 100);
    slider->setDataTipFormat([](int quality) { return QString::number(quality); });
    bindToolTip(slider, {m_lang, "UISettingWin_QualityTip"});
    // The slider follows the model and writes to the settings when it is released. The number
    // beside it reads the model too, so it changes with the stored quality and not with the
    // handle.
    observe(slider, m_model.settings.videoQuality, [slider](int quality) { slider->showValue(quality); });
    connect(slider, &QMSlider::released, this, [this](int quality) { m_streams.settings.qHSliderRelease(quality); });
    auto* value = new Label([this] { return QString::number(m_model.settings.videoQuality()); }, Label::Muted);
    // A fixed width keeps the slider from changing length as the number goes from one digit to
    // three.
    value->setFixedWidth(theme::SPACE_HUGE);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return row({{slider, 1}, value});
}

QLayout* UISettingWin::micItems() {
    Devices& devices = m_streams.devices;
    QBoxLayout* items = column({}, theme::SPACE_TINY);
    const auto count = devices.microphoneNames().size();
    for (const DeviceChoice& microphone : devices.micData()) {
        const int index = microphone.index;
        // An index beyond the list gives the system's default.
        const auto isChosen = [this, index, count] {
            const int chosen = m_model.settings.micIndex();
            // With two microphones a stored index of 5 becomes -1, which checks the row whose
            // index is -1; a stored 1 stays 1.
            return (chosen < count ? chosen : -1) == index;
        };
        // Adding one keeps the object names free of a minus sign: index -1 gives MicWinItem_0.
        items->addWidget(following(makeRadioButton(labelOf(microphone, [&devices] { return devices.micData(); })),
                                   "MicWinItem_" + QString::number(index + 1), isChosen,
                                   [this, index] { m_streams.settings.chooseMicrophone(index); }));
    }
    return items;
}

} // namespace parlobox
