#pragma once

#include "ui/wall/WallContext.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace parlobox {

class PopupLayer;
class UIPollingWin;
class UIVideoLayoutMenu;
class UIVideoWin;
class WallArea;

/// Makes the wall's pop-ups when each is first needed. The polling window and the enlarged video open by themselves,
/// when their models do.
class WallWindows : public QObject {
    Q_OBJECT

public:
    WallWindows(PopupLayer& layer, const WallContext& context, QObject* parent = nullptr);

    // These do nothing for a user who does not manage the room.
    void showVideoLayoutMenu(QWidget* anchor);
    void showVideosLayoutMenu(QWidget* anchor);

private:
    void showMenu(QPointer<UIVideoLayoutMenu>& menu, WallArea& area, QWidget* anchor);

    PopupLayer& m_layer;
    const WallContext m_context;
    QPointer<UIVideoLayoutMenu> m_uiVideoLayoutMenu;
    QPointer<UIVideoLayoutMenu> m_uiVideosLayoutMenu;
    QPointer<UIPollingWin> m_uiPollingWin;
    QPointer<UIVideoWin> m_uiVideoWin;
};

} // namespace parlobox
