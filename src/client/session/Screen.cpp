#include "client/session/Screen.h"

#include "client/core/QmliveModelLocator.h"
#include "client/session/Environment.h"

namespace parlobox {

Screen::Screen(QmliveModelLocator& model, const DeviceFacts& device) : m_model(model) {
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
    metrics.initWidth = device.screen.width();
    metrics.initHeight = device.screen.height() - metrics.naviHeight;
    metrics.onresizeHandler(toInt(metrics.initWidth), toInt(metrics.initHeight));
}

void Screen::portrait() {
    turn(Qt::PortraitOrientation, m_model.metrics.initWidth, m_model.metrics.initHeight);
}

void Screen::landscape() {
    const Metrics& metrics = m_model.metrics;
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
