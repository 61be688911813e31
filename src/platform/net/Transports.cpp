/*
 * Chooses the transport by the address's scheme, with a chunk stream over a socket or a tunnel for
 * two of them and a service link for the third.
 */
#include "platform/net/Transports.h"

#include "platform/rtmfp/ServiceLink.h"
#include "platform/rtmp/ChunkTransport.h"
#include "platform/rtmp/SocketPipe.h"
#include "platform/rtmp/TunnelPipe.h"

#include <QUrl>

namespace parlobox {

namespace {

template <typename PipeType>
rtmp::TransportPtr openChunked(const QUrl& url, int defaultPort) {
    // The default counts only when the address names no port: "rtmp" alone uses 1935, while an
    // explicit 8080 is kept.
    auto pipe = std::make_unique<PipeType>(url.host(), static_cast<quint16>(url.port(defaultPort)));
    return rtmp::TransportPtr(new rtmp::ChunkTransport(std::move(pipe), rtmp::Role::Client));
}

} // namespace

rtmp::TransportPtr openTransport(const QUrl& url, Clock& clock, const rtmfp::Identity* identity) {
    if (!url.isValid() || url.host().isEmpty())
        return nullptr;
    // QUrl keeps the scheme in lower case, so "RTMP" matches too.
    if (url.scheme() == "rtmp")
        return openChunked<rtmp::SocketPipe>(url, 1935);
    if (url.scheme() == "rtmpt")
        return openChunked<rtmp::TunnelPipe>(url, 80);
    if (url.scheme() == "rtmfp")
        return rtmp::TransportPtr(
            new rtmfp::ServiceLink(clock, url, identity ? *identity : rtmfp::Identity::forPeer()));
    return nullptr;
}

} // namespace parlobox
