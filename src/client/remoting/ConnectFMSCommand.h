#pragma once

#include "client/core/QmliveController.h"
#include "platform/system/Clock.h"
#include "platform/system/Observable.h"

namespace parlobox {

struct Core;
class NetConnection;
class RemoteObjectFMS;

struct ConnectFMSEvent {
    static constexpr EventType CONNECT_FMS_EVENT{"connectFMSEvent"};

    Text id;   ///< Of the service.
    Value obj; ///< The user's record, sent as the connect argument.
    Text url;

    void fields(auto&& visit) {
        visit("id", id);
        visit("obj", obj);
        visit("url", url);
    }
};

/// Tells how a service's connection fares.
class ConnectionListener : public QObject {
    Q_OBJECT

public:
    Observable<NetConnection*> netConnection;
    Observable<bool> isReConnection = true;

    void colseConnection() const;

signals:
    void connectSuccessEvent(const QString& status);
    /// "Closed" or "Failed".
    void connectFaultEvent(const QString& status);
    /// The server's reason.
    void connectRejectedEvent(const QString& status);
};

/// Opens one service's connection, and opens it again three seconds after it is lost.
class ConnectFMSCommand : public QObject {
public:
    ConnectFMSCommand(Core& core, RemoteObjectFMS& service);

    void execute(const ConnectFMSEvent& event);

    /// It stays the same across attempts, so that nobody has to listen anew after a reconnect.
    ConnectionListener listener;

private:
    void onResult(const Value& info);
    void reconnect(const QString& status);

    Core& m_core;
    RemoteObjectFMS& m_service;
    ConnectFMSEvent m_event;
    Timer m_reconnect;
    bool m_isRejected = false;
};

} // namespace parlobox
