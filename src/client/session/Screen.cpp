/*
 * Works out the platform and the start size from the device facts, and feeds each new size to the
 * metrics. Portrait and landscape both go through turn(), which does nothing on a desktop. The two
 * static helpers only calculate window geometry.
 */
#include "client/session/Screen.h"

#include "client/core/QmliveModelLocator.h"
#include "client/session/Environment.h"

#include <algorithm>

namespace parlobox {

QSize Screen::firstSize(const DeviceFacts& device) {
    // A small screen gets a smaller window rather than one cut by its edge; the sizes of the room follow it.
    return device.available.isEmpty() ? device.screen : device.screen.boundedTo(device.available.size());
}

QRect Screen::keptInside(const QRect& window, const QMargins& frame, const QRect& available) {
    if (available.isEmpty())
        return window;
    const QRect outer = window.marginsAdded(frame);
    // The size is cut down first, since std::clamp needs an upper bound no lower than the lower
    // one.
    const QSize size = outer.size().boundedTo(available.size());
    const auto clamp = [](int at, int length, int start, int room) {
        return std::clamp(at, start, start + room - length);
    };
    const QPoint at(clamp(outer.x(), size.width(), available.x(), available.width()),
                    clamp(outer.y(), size.height(), available.y(), available.height()));
    // With 1000x700 available and a frame of 30 on top, a 400x300 window at (900, 10) ends up at
    // (600, 30), its size unchanged.
    return QRect(at, size).marginsRemoved(frame);
}

Screen::Screen(QmliveModelLocator& model, const DeviceFacts& device) : m_model(model), m_available(device.available) {
    Metrics& metrics = model.metrics;
    metrics.statusBarHeight = device.statusBarHeight;
    metrics.dpi = device.dpi;
    if (device.runtimeVersion.startsWith("IOS")) {
        model.currentPlatform = PLATFORM_IOS;
    } else if (device.runtimeVersion.startsWith("AND")) {
        model.currentPlatform = PLATFORM_ANDROID;
        metrics.naviHeight = metrics.statusBarHeight;
        metrics.addWidth = 25;
    }
    const QSize first = model.currentPlatform == PLATFORM_DESKTOP ? firstSize(device) : device.screen;
    metrics.initWidth = first.width();
    // The height is stored without naviHeight, so naviHeight must be set before this.
    metrics.initHeight = first.height() - metrics.naviHeight;
    metrics.onresizeHandler(toInt(metrics.initWidth), toInt(metrics.initHeight));
}

void Screen::portrait() {
    turn(Qt::PortraitOrientation, m_model.metrics.initWidth, m_model.metrics.initHeight);
}

void Screen::landscape() {
    const Metrics& metrics = m_model.metrics;
    // An Android screen of 400x800 with a status bar of 24 has an initHeight of 776; turned, it is
    // 776 + 24 + 25 = 825 wide and 400 - 24 = 376 high.
    turn(Qt::LandscapeOrientation, metrics.initHeight + metrics.naviHeight + metrics.addWidth,
         metrics.initWidth - metrics.naviHeight);
}

void Screen::turn(Qt::ScreenOrientation orientation, double width, double height) {
    if (m_model.currentPlatform == PLATFORM_DESKTOP)
        return;
    emit orientationRequested(orientation);
    m_model.metrics.onresizeHandler(toInt(width), toInt(height));
}

} // namespace parlobox
