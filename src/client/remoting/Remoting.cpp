/*
 * Keeps services, connect commands and listeners by id, and lets two bus events join them. A
 * service has to be registered through remoteObject() or sharedObject() before its event arrives,
 * or the event does nothing. Commands and listeners refer to the services, which works because a
 * std::map never moves its entries and no service is erased here.
 */
#include "client/remoting/Remoting.h"

#include "client/core/Core.h"

namespace parlobox {

namespace {

// Unlike operator[], this never creates an entry for an unknown id.
template <typename T>
T* lookUp(std::map<QString, T>& registry, const QString& id) {
    const auto found = registry.find(id);
    return found == registry.end() ? nullptr : &found->second;
}

} // namespace

Remoting::Remoting(Core& core) : m_core(core) {
    core.bus.addCommand(ConnectFMSEvent::CONNECT_FMS_EVENT,
                        [this](const Value& event) { connectStart(parse<ConnectFMSEvent>(event)); });
    core.bus.addCommand(ConnectSharedObjectEvent::CONNECTION_SHAREOBJECT_EVENT,
                        [this](const Value& event) { connectShareObject(parse<ConnectSharedObjectEvent>(event)); });
}

RemoteObjectFMS& Remoting::remoteObject(const QString& id) {
    return m_remoteObjects.try_emplace(id, m_core).first->second;
}

RemoteSharedObjectAMF0& Remoting::sharedObject(const QString& id) {
    return m_sharedObjects[id];
}

ConnectionListener* Remoting::getConnectionListener(const QString& id) {
    ConnectFMSCommand* command = lookUp(m_connectCommands, id);
    return command ? &command->listener : nullptr;
}

ShareObjectListener* Remoting::getShareObjectListener(const QString& id) {
    return lookUp(m_shareObjectListeners, id);
}

// Pointers handed out by the two getters are invalid after this; the services themselves stay
// registered.
void Remoting::removeListener(const QString& id) {
    m_connectCommands.erase(id);
    m_shareObjectListeners.erase(id);
}

void Remoting::connectStart(const ConnectFMSEvent& event) {
    // A repeated event finds the existing command, so those who listen to its listener keep
    // hearing.
    if (RemoteObjectFMS* service = lookUp(m_remoteObjects, event.id))
        m_connectCommands.try_emplace(event.id, m_core, *service).first->second.execute(event);
}

void Remoting::connectShareObject(const ConnectSharedObjectEvent& event) {
    RemoteSharedObjectAMF0* service = lookUp(m_sharedObjects, event.id);
    RemoteObjectFMS* carrier = lookUp(m_remoteObjects, event.connID);
    if (!service || !carrier)
        return;
    // Asking for the uri already opens a carrier that was never used. getRemote() has to come
    // before connect(), which does nothing without an object.
    service->getRemote(event.name, carrier->uri(), event.persistence);
    service->connect(carrier->gatewayConnection());
    m_shareObjectListeners.try_emplace(event.id, *service);
}

} // namespace parlobox
