#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

class FullScreenUtil;
class VideoSurface;
class ZoomVideo;

/// Shows the zoom view, in a window or over the whole screen. Closing either closes the view.
class ZoomWindow : public PopupWindow {
    Q_OBJECT

public:
    ZoomWindow(PopupLayer& layer, FullScreenUtil& fullScreen, ZoomVideo& zoom);

private:
    void showSize(const QString& size);

    FullScreenUtil& m_fullScreen;
    ZoomVideo& m_zoom;
    VideoSurface* m_surface;
};

} // namespace parlobox
