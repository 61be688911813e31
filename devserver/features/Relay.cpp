// Streaming sources: the message that announces one, and the video application's relay calls.

#include "devserver/core/Service.h"

#include <algorithm>
#include <map>

namespace parlobox::devserver {

namespace {

const QString RELAY_PREFIX = "streaming_";

/// Repeats one live stream under another name.
class Relay {
public:
    Relay(std::unique_ptr<rtmp::Subscription> source, std::unique_ptr<rtmp::Publication> copy, bool video, bool audio)
        : m_copy(std::move(copy)), m_source(std::move(source)) {
        const auto pass = [this, video, audio](const MediaPacket& packet) {
            if (packet.isVideo() ? video : audio)
                m_copy->sendMedia(packet);
        };
        std::ranges::for_each(m_source->keptMedia(), pass);
        QObject::connect(m_source.get(), &rtmp::Subscription::media, pass);
        QObject::connect(m_source.get(), &rtmp::Subscription::data,
                         [this](const QString& name, const List& args) { m_copy->sendData(name, args); });
    }
    Q_DISABLE_COPY_MOVE(Relay)

private:
    std::unique_ptr<rtmp::Publication> m_copy;
    std::unique_ptr<rtmp::Subscription> m_source;
};

class Relays final : public Feature {
public:
    explicit Relays(Service& service) : m_service(service), m_streams(*service.video.streams()) {
        VideoService& video = service.video;
        video.addMethod("startStreaming", [this](Peer&, const List& args) { return startStreaming(args); });
        video.addMethod("stopStreaming",
                        [this](Peer&, const List& args) { return m_relays.erase(argument(args, 0).toString()) > 0; });
        // Every line leads to this one server, so a stream that is live here is on all of them already.
        video.addMethod("startCopyStream", [this](Peer&, const List& args) {
            return m_streams.names().contains(argument(args, 1).toString());
        });
    }

    void onLeave(Room&, const Member& member) override { m_relays.erase(member.id()); }

private:
    /// The source is the stream of this server that the address ends in; no other server is ever called.
    bool startStreaming(const List& args) {
        const QString userID = argument(args, 0).toString();
        const QString source = argument(args, 1).toString().section('/', -1);
        const bool isPresent = std::ranges::any_of(m_service.rooms, [&](Room& room) { return room.member(userID); });
        // A relay of a relay could feed itself.
        if (!isPresent || source.isEmpty() || source.startsWith(RELAY_PREFIX))
            return false;
        m_relays.erase(userID);
        auto copy = m_streams.publish(RELAY_PREFIX + argument(args, 2).toString());
        if (!copy)
            return false;
        m_relays.try_emplace(userID, m_streams.subscribe(source), std::move(copy), argument(args, 4) == 1,
                             argument(args, 5) == 1);
        return true;
    }

    Service& m_service;
    rtmp::LiveStreams& m_streams;
    std::map<QString, Relay> m_relays;
};

void setStreamingSrc(RoomMessage& message) {
    Member* target = message.target();
    if (!target || !message.mayActFor(*target))
        return;
    message.body.set("userID", target->id()).set("srcRtmp", message["srcRtmp"].toString());
    target->user.set("streamingSrc", message["srcRtmp"]);
    message.broadcast();
}

} // namespace

void addRelay(Service& service) {
    service.chat.on("streamingSettingsEvent", Right::User, setStreamingSrc);
    service.chat.addFeature(std::make_unique<Relays>(service));
}

} // namespace parlobox::devserver
