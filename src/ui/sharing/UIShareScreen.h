#pragma once

#include <QPointer>
#include <QWidget>

namespace parlobox {

class PopupLayer;
class SharedSurface;
class Sharing;
class UIButton;
class UISSScaleMenu;
struct Core;

/// The share tab: the screen that another user shares, fitted by the room's share scale, with a bar that names the
/// sharer and offers the scales.
class UIShareScreen : public QWidget {
    Q_OBJECT

public:
    UIShareScreen(Core& core, Sharing& sharing, PopupLayer& popups, QWidget* parent = nullptr);

private:
    QWidget* makeBar();
    void showSSScaleMenu();
    void applyScale(double scale);

    Core& m_core;
    Sharing& m_sharing;
    PopupLayer& m_popups;
    SharedSurface* m_surface;
    UIButton* m_sBox = nullptr;
    QPointer<UISSScaleMenu> m_menu;
};

} // namespace parlobox
