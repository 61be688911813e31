/*
 * Creates popups on demand and keeps weak pointers to them, so that later requests reuse the same
 * window. A window made here is hidden when the stay ends, but not destroyed.
 */
#include "ui/streams/StreamWindows.h"

#include "client/core/Core.h"
#include "client/streams/Streams.h"
#include "client/streams/ZoomVideo.h"
#include "ui/streams/SettingMenus.h"
#include "ui/streams/UISettingWin.h"
#include "ui/streams/ZoomWindow.h"

namespace parlobox {

template <typename Window, typename... Args>
Window* StreamWindows::made(QPointer<Window>& window, Args&... args) {
    // The pointer turns null if the window is destroyed, and the next request then builds another.
    // Connecting inside this branch gives each window a single connection.
    if (!window) {
        window = new Window(m_layer, args...);
        connect(&m_streams.core.stay, &Stay::ended, window, &QWidget::hide);
    }
    return window;
}

StreamWindows::StreamWindows(PopupLayer& layer, FullScreenUtil& fullScreen, Streams& streams, QObject* parent)
    : QObject(parent), m_layer(layer), m_streams(streams) {
    observe(this, streams.zoom().zoomSize, [this, &fullScreen](const QString& size) {
        // This only makes sure that the window exists; showing it is not done here.
        if (size != ZoomVideo::CLOSED)
            made(m_zoom, fullScreen, m_streams.zoom());
    });
}

UISettingWin* StreamWindows::showSettings() {
    made(m_settings, m_streams)->show();
    return m_settings;
}

void StreamWindows::showSoundMenu(QWidget* box) {
    const QString& platform = m_streams.core.model.currentPlatform;
    if (platform == PLATFORM_ANDROID || platform == PLATFORM_IOS)
        made(m_soundMenu, m_streams)->showAt(box, Qt::TopEdge);
}

} // namespace parlobox
