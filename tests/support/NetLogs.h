#pragma once

#include "platform/net/NetStream.h"
#include "tests/support/Testing.h"

#include <QStringList>

#include <vector>

// Recorders for tests of the network layer, whose targets link platform_net.
namespace parlobox {

inline void PrintTo(const MediaPacket& packet, std::ostream* out) {
    *out << (packet.isVideo() ? "video@" : "audio@") << packet.timestamp << ' ' << packet.body.left(4).toHex().data()
         << " (" << packet.body.size() << " bytes)";
}

/// The status codes of a connection, stream or shared object.
struct StatusLog : QObject {
    template <typename Source>
    explicit StatusLog(Source& source) {
        connect(&source, &Source::netStatus, this, [this](const Value& info) {
            codes.append(info["code"].toString());
            infos.push_back(info);
        });
    }

    [[nodiscard]] bool await(const char* code, int times = 1) const {
        return waitUntil([&] { return codes.count(code) >= times; });
    }

    QStringList codes;
    List infos;
};

/// A stream with all that it has received.
struct LoggedStream : NetStream {
    explicit LoggedStream(NetConnection& connection, const QString& peerID = {}) : NetStream(connection, peerID) {
        connect(this, &NetStream::mediaReceived, [this](const MediaPacket& packet) { media.push_back(packet); });
        connect(this, &NetStream::dataReceived,
                [this](const QString& name, const List& args) { data.push_back(List{name, args}); });
    }

    [[nodiscard]] bool awaitMedia(std::size_t count) const {
        return waitUntil([&] { return media.size() >= count; });
    }

    StatusLog status{static_cast<NetStream&>(*this)};
    std::vector<MediaPacket> media;
    /// Each as [name, arguments].
    List data;
};

} // namespace parlobox
