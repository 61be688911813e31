/*
 * Opens the outgoing stream on one of two connections: a user with a peer ID publishes to his
 * subscribers over the connection that also plays video, and one without it over the publishing
 * connection.
 */
#include "client/streams/OutStream.h"

#include "client/core/QmliveModelLocator.h"
#include "platform/net/NetConnection.h"

namespace parlobox {

std::unique_ptr<OutStream> OutStream::open(const QmliveModelLocator& model, MediaEngine& media) {
    const bool direct = !model.self().peerID().isEmpty();
    const Connections& connections = model.connections;
    NetConnection* connection = direct ? connections.videoNetConnection : connections.publishVideoNetConnection;
    if (!connection || !connection->connected())
        return nullptr;
    return std::make_unique<OutStream>(media, *connection, direct ? NetStream::DIRECT_CONNECTIONS : "");
}

} // namespace parlobox
