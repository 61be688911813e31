/*
 * Opens the server connection, answers the calls that the server makes on this client, and turns
 * connection states into the listener's signals. After a loss it can send the last connect event
 * again over the bus.
 */
#include "client/remoting/ConnectFMSCommand.h"

#include "client/core/Core.h"
#include "client/remoting/RemoteObjectFMS.h"

namespace parlobox {

void ConnectionListener::colseConnection() const {
    if (netConnection())
        netConnection()->close();
}

ConnectFMSCommand::ConnectFMSCommand(Core& core, RemoteObjectFMS& service)
    : m_core(core), m_service(service), m_reconnect(core.clock) {
    connect(&service, &RemoteObjectFMS::netStatus, this, &ConnectFMSCommand::onResult);
    service.addClientMethod("onRed5EventListener",
                            [&core](const List& args) { return core.bus.onRed5EventListener(argument(args, 0)); });
    service.addClientMethod("clientState", [](const List&) { return Value(true); });
    for (const char* ignored : {"onBWDone", "close"})
        service.addClientMethod(ignored, [](const List&) { return Value(); });
}

void ConnectFMSCommand::execute(const ConnectFMSEvent& event) {
    // Kept whole for a later retry. A retry still waiting is stopped, so it cannot follow this
    // connect.
    m_event = event;
    m_isRejected = false;
    m_reconnect.stop();
    // An event without an address uses the service's own.
    const QString url = event.url.isEmpty() ? m_service.source : event.url.str();
    listener.netConnection = &m_service.gatewayConnection(url, event.obj);
}

void ConnectFMSCommand::onResult(const Value& info) {
    const Text code = info["code"].toText();
    if (code == status::CONNECT_SUCCESS) {
        emit listener.connectSuccessEvent("success");
    } else if (code == status::CONNECT_CLOSED && !m_isRejected) {
        reconnect("Closed");
    } else if (code == status::CONNECT_FAILED) {
        reconnect("Failed");
    } else if (code == status::CONNECT_REJECTED) {
        m_isRejected = true;
        emit listener.connectRejectedEvent(info["application"].toString());
    }
}

void ConnectFMSCommand::reconnect(const QString& status) {
    // Signalled before `isReConnection` is read, so a directly connected slot can still decide
    // about the retry.
    emit listener.connectFaultEvent(status);
    if (listener.isReConnection())
        m_reconnect.startOnce(3s, [this] { m_core.bus.dispatch(ConnectFMSEvent::CONNECT_FMS_EVENT, m_event); });
}

} // namespace parlobox
