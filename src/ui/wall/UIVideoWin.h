#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

class VideoWin;

/// The enlarged picture of one user. It is open for as long as its model has one.
class UIVideoWin : public PopupWindow {
    Q_OBJECT

public:
    UIVideoWin(PopupLayer& layer, VideoWin& win);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();
    void setMinimised(bool minimised);

    VideoWin& m_win;
    QWidget* m_body;
    Observable<bool> m_minimised;
    QPoint m_normalPosition;
};

} // namespace parlobox
