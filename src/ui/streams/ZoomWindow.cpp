#include "ui/streams/ZoomWindow.h"

#include "client/streams/ZoomVideo.h"
#include "ui/streams/VideoSurface.h"
#include "ui/toolkit/FullScreenUtil.h"
#include "ui/toolkit/PopupLayer.h"

namespace parlobox {

namespace {

constexpr QSize MIDDLE_SIZE(640, 480);

} // namespace

ZoomWindow::ZoomWindow(PopupLayer& layer, FullScreenUtil& fullScreen, ZoomVideo& zoom)
    : PopupWindow(layer, [&user = zoom.winVideoView.user] { return user() ? user()->name().str() : QString(); }),
      m_fullScreen(fullScreen),
      m_zoom(zoom),
      m_surface(new VideoSurface(zoom.winVideoView, layer.lang())) {
    setBody(column({m_surface}), theme::SPACE_SMALL);
    setPreferredSize(MIDDLE_SIZE.width(), MIDDLE_SIZE.height());
    connect(&fullScreen, &Popup::closed, this, [this] {
        if (m_zoom.zoomSize() == ZoomVideo::MAX)
            m_zoom.closeZoomVideoView();
    });
    connect(this, &Popup::closed, this, [this] {
        if (m_zoom.zoomSize() == ZoomVideo::MIDDLE)
            m_zoom.closeZoomVideoView();
    });
    observe(this, zoom.zoomSize, [this](const QString& size) { showSize(size); });
}

void ZoomWindow::showSize(const QString& size) {
    const bool max = size == ZoomVideo::MAX;
    m_surface->setCorners(max ? 0 : theme::RADIUS, theme::RAISED);
    if (max) {
        m_fullScreen.goFullScreen(Qt::black);
        m_fullScreen.addElement(m_surface);
    } else if (m_surface->parentWidget() == &m_fullScreen) {
        m_fullScreen.exitFullScreen();
    }
    setVisible(size == ZoomVideo::MIDDLE);
}

} // namespace parlobox
