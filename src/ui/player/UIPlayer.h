#pragma once

#include <QWidget>

#include <functional>

class QStackedLayout;

namespace parlobox {

class IconButton;
class Player;
class PlayerWindowLayout;
class PopupLayer;
struct ViewModel;

/// The room's player panel. It follows the room's current media file, and says so when there is none.
class UIPlayer : public QWidget {
    Q_OBJECT

public:
    UIPlayer(Player& player, ViewModel& view, PopupLayer& popups, QWidget* parent = nullptr);

    /// What the list button opens; the button shows only once there is something to open.
    void setShowShareFiles(std::function<void()> show);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* makeEmptyPage(PopupLayer& popups);

    Player& m_player;
    QStackedLayout* m_boxStack;
    PlayerWindowLayout* m_playerWindow;
    QWidget* m_corner;
    IconButton* m_list;
    std::function<void()> m_showShareFiles;
};

} // namespace parlobox
