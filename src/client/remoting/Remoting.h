#pragma once

#include "client/remoting/ConnectFMSCommand.h"
#include "client/remoting/RemoteObjectFMS.h"
#include "client/remoting/RemoteSharedObjectAMF0.h"
#include "client/remoting/ShareObjectListener.h"

#include <map>

namespace parlobox {

/// The registry of generic remote objects and shared objects, which two bus events open by id. The room's own
/// connections do not go through it.
class Remoting {
public:
    explicit Remoting(Core& core);

    /// The service under this id, registered on first use.
    RemoteObjectFMS& remoteObject(const QString& id);
    RemoteSharedObjectAMF0& sharedObject(const QString& id);

    /// Null until the service has been opened by its event.
    ConnectionListener* getConnectionListener(const QString& id);
    ShareObjectListener* getShareObjectListener(const QString& id);
    /// Also ends the reconnecting.
    void removeListener(const QString& id);

private:
    void connectStart(const ConnectFMSEvent& event);
    void connectShareObject(const ConnectSharedObjectEvent& event);

    Core& m_core;
    std::map<QString, RemoteObjectFMS> m_remoteObjects;
    std::map<QString, RemoteSharedObjectAMF0> m_sharedObjects;
    std::map<QString, ConnectFMSCommand> m_connectCommands;
    std::map<QString, ShareObjectListener> m_shareObjectListeners;
};

} // namespace parlobox
