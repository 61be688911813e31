#pragma once

#include "platform/media/StreamPublisher.h"
#include "platform/net/NetStream.h"

#include <memory>

namespace parlobox {

struct QmliveModelLocator;

/// An outgoing stream with its encoder. Destroying it ends the stream and lets go of the devices.
struct OutStream {
    OutStream(MediaEngine& media, NetConnection& connection, const QString& peerID)
        : stream(connection, peerID), publisher(media, stream) {}
    ~OutStream() { stream.close(); }

    /// A stream to the media server, or to the peers that subscribe to us; null while that connection is down.
    static std::unique_ptr<OutStream> open(const QmliveModelLocator& model, MediaEngine& media);

    NetStream stream;
    StreamPublisher publisher;
};

} // namespace parlobox
