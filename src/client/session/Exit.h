#pragma once

#include "client/core/QmliveController.h"

#include <QObject>

namespace parlobox {

class ConnectionChain;
struct Core;
class Portal;

struct DisconnectEvent {
    /// Both the client's own request and the server's notice.
    static constexpr EventType DISCONNECT_EVENT{"disconnectEvent"};

    Text errorClass;

    void fields(auto&& visit) { visit("errorClass", errorClass); }
};

/// Every way out of a room. The final ones all pass through endStay(), so that nothing of the room keeps running.
class Exit : public QObject {
    Q_OBJECT

public:
    Exit(Core& core, ConnectionChain& connections, Portal& portal);

    /// The room's exit button: back to where the user came from.
    void leaveRoom();
    /// The Back key; false when it is left to the platform.
    bool handleBackKey();
    /// Quits, or returns to the login screen where the room asks for that.
    void exitRoom();
    /// Ends the stay and the program.
    void exitClient();
    /// Ends the stay and shows why.
    void expel(const QString& reason);

signals:
    void quitRequested();
    void portraitRequested();
    void clearAccountAndPassword();

private:
    /// Closes the connections and the passing pop-ups. Unless the stay ends too, the client reconnects.
    void disconnectAll();
    void endStay();
    void forgetRoom();
    void onDisconnectNotice(const DisconnectEvent& notice);
    void onChatRejected(const Text& reason);
    void showConnectError();

    Core& m_core;
    ConnectionChain& m_connections;
    Portal& m_portal;
};

} // namespace parlobox
