#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

class Lang;
class Streams;
class UIResolutionMenu;
struct QmliveModelLocator;

/// The own camera and microphone. Every choice applies at once, and the controls follow the model.
class UISettingWin : public PopupWindow {
    Q_OBJECT

public:
    UISettingWin(PopupLayer& layer, Streams& streams);

    void showResolutionMenu(QWidget* box);

private:
    QLayout* cameraSection();
    QLayout* microphoneSection();
    QLayout* cameraItems();
    QLayout* resolutionItems();
    QLayout* qualityRow();
    QLayout* micItems();

    Streams& m_streams;
    const QmliveModelLocator& m_model;
    const Lang& m_lang;
    QPointer<UIResolutionMenu> m_resolutionMenu;
};

} // namespace parlobox
