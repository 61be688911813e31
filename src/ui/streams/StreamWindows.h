#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace parlobox {

class FullScreenUtil;
class PopupLayer;
class Streams;
class UIHSoundMenu;
class UISettingWin;
class ZoomWindow;

/// Makes the settings window, the volume menu and the zoom window when each is first needed.
class StreamWindows : public QObject {
    Q_OBJECT

public:
    StreamWindows(PopupLayer& layer, FullScreenUtil& fullScreen, Streams& streams, QObject* parent = nullptr);

    UISettingWin* showSettings();
    /// Only on a phone or tablet.
    void showSoundMenu(QWidget* box);

private:
    template <typename Window, typename... Args>
    Window* made(QPointer<Window>& window, Args&... args);

    PopupLayer& m_layer;
    Streams& m_streams;
    QPointer<UISettingWin> m_settings;
    QPointer<UIHSoundMenu> m_soundMenu;
    QPointer<ZoomWindow> m_zoom;
};

} // namespace parlobox
