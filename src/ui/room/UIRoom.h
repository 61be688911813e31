#pragma once

#include <QWidget>

namespace parlobox {

class Client;
class PopupLayer;

/// The room screen.
class UIRoom : public QWidget {
    Q_OBJECT

public:
    UIRoom(Client& client, PopupLayer& popups);
};

} // namespace parlobox
