#pragma once

#include "devserver/media/Peer.h"

#include <QHash>

#include <optional>

namespace parlobox::rtmp {
class LiveStreams;
struct SharedObjectEvent;
struct SharedObjectMessage;
} // namespace parlobox::rtmp

namespace parlobox::devserver {

class SharedObjects;

/// What lives behind the first path segment of an address. No callback is ever run from inside a Peer function.
class Application {
public:
    using Method = std::function<Value(Peer& peer, const List& args)>;

    virtual ~Application() = default;

    /// The reason for rejecting this client, which reaches it as `application`; none to accept it.
    virtual std::optional<QString> refusal(Peer& /*peer*/, const List& /*args*/) { return std::nullopt; }
    /// The client has been told of its success and may be called.
    virtual void onConnect(Peer& /*peer*/, const List& /*args*/) {}
    /// Follows every onConnect, unless the server itself is destroyed first.
    virtual void onDisconnect(Peer& /*peer*/) {}

    /// The shared objects that this client may use; null for none.
    virtual SharedObjects* sharedObjects(Peer& /*peer*/) { return nullptr; }
    /// Whether this client may do what the event asks on the object that the request names: use it, change or remove
    /// a slot, or send a message.
    virtual bool permits(Peer& /*peer*/, const rtmp::SharedObjectMessage& /*request*/,
                         const rtmp::SharedObjectEvent& /*event*/) {
        return true;
    }
    /// The streams that clients may publish and play; null for none.
    virtual rtmp::LiveStreams* streams() { return nullptr; }

    /// Lets clients call `name`. What the method returns is the call's result.
    void addMethod(const QString& name, Method method) { m_methods.emplace(name, std::move(method)); }
    Method method(const QString& name) const { return m_methods.value(name); }

private:
    QHash<QString, Method> m_methods;
};

} // namespace parlobox::devserver
