#pragma once

#include <QFrame>

namespace parlobox {

class Client;
class UIButton;
class UIRight;

/// The bar across the bottom of the room: who speaks, the user's own speaking controls, and the switches of the right
/// column. The controls lie here rather than in the column so that they stay in reach when it is closed.
class FloorBar : public QFrame {
    Q_OBJECT

public:
    FloorBar(Client& client, UIRight& rightBox);

    /// The mic button, and in the Venue mode the wall button.
    UIButton* const micButton;
    UIButton* const inviteButton;
    UIButton* const filesButton;

private:
    void showMicState();
    QWidget* makeColumnSwitches(UIRight& rightBox);

    Client& m_client;
};

} // namespace parlobox
