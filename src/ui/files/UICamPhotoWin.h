#pragma once

#include "ui/toolkit/PopupWindow.h"

#include <optional>

class QButtonGroup;
class QBoxLayout;

namespace parlobox {

class CamPhoto;
struct Core;
class TextField;

/// A live picture of a camera, and a button that shares a photo of it under a title.
class UICamPhotoWin : public PopupWindow {
    Q_OBJECT

public:
    UICamPhotoWin(PopupLayer& layer, Core& core, CamPhoto& photo);

    void dismiss() override;

protected:
    QPoint placement(QSize size) const override;

private:
    QWidget* makePreview();
    void fillCameras();
    /// A bar at the bottom left of the room, or the whole window.
    void setMinimised(bool minimised);

    Core& m_core;
    CamPhoto& m_photo;
    QWidget* m_content;
    QBoxLayout* m_cameras;
    QButtonGroup* m_camRbg;
    TextField* m_tiName;
    bool m_minimised = false;
    /// Where the normal window stood when it was last minimised; none before that.
    std::optional<QPoint> m_tmp;
};

} // namespace parlobox
