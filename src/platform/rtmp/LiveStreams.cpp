/*
 * Relays packets from a publisher to the viewers of the same name and keeps what a viewer who
 * joins midway needs. Publications and subscriptions share ownership of a stream, while the
 * registry holds weak pointers, so a stream goes with its last holder. What is sent first updates
 * the kept state and is then signalled to the viewers. The signals carry live traffic only; a new
 * viewer has to fetch the kept data and media itself.
 */
#include "platform/rtmp/LiveStreams.h"

#include <QPointer>

#include <utility>

namespace parlobox::rtmp {

namespace {

constexpr qsizetype MAX_KEPT_VIDEO_BYTES = 1024 * 1024;
constexpr std::size_t MAX_KEPT_FRAMES = 1000;
constexpr std::size_t MAX_KEPT_DATA = 8;

/// What is kept of a publication for late joiners.
struct Kept {
    std::map<QString, List> data;
    std::map<MediaPacket::Type, MediaPacket> codecHeaders;
    /// From the last key frame on, or empty: without the frames between, the live ones could not be decoded.
    std::vector<MediaPacket> video;
    qsizetype videoBytes = 0;

    void add(const MediaPacket& packet) {
        // A key frame or a new codec header makes the earlier frames useless to someone who joins
        // now.
        if (packet.isVideo() && (packet.isKeyFrame() || packet.isCodecHeader()))
            dropVideo();
        if (packet.isCodecHeader()) {
            // Of the sound, only this header is kept.
            codecHeaders[packet.type] = packet;
        } else if (packet.isKeyFrame() || (packet.isVideo() && !video.empty())) {
            video.push_back(packet);
            videoBytes += packet.body.size();
        }
        // Dropping just the oldest frames would lose the key frame that the others build on. Once
        // all are gone, frames are skipped until the next key frame.
        if (videoBytes > MAX_KEPT_VIDEO_BYTES || video.size() > MAX_KEPT_FRAMES)
            dropVideo();
    }

    void dropVideo() {
        video.clear();
        videoBytes = 0;
    }
};

} // namespace

struct LiveStream {
    bool published = false;
    Kept kept;
    QList<QPointer<Subscription>> viewers;

    /// A viewer's handler may add or remove viewers.
    void tell(auto signal, const auto&... args) const {
        // The loop runs over a copy: a viewer deleted meanwhile reads as null, and one added
        // meanwhile misses this signal.
        const auto present = viewers;
        for (const QPointer<Subscription>& viewer : present) {
            if (viewer)
                emit(viewer->*signal)(args...);
        }
    }
};

Publication::Publication(std::shared_ptr<LiveStream> stream) : m_stream(std::move(stream)) {
    m_stream->published = true;
    m_stream->tell(&Subscription::published);
}

Publication::~Publication() {
    // The state is cleared before viewers are told, so a handler that asks for it already sees the
    // stream as ended.
    m_stream->published = false;
    m_stream->kept = {};
    m_stream->tell(&Subscription::unpublished);
}

void Publication::sendMedia(const MediaPacket& packet) {
    m_stream->kept.add(packet);
    m_stream->tell(&Subscription::media, packet);
}

void Publication::sendData(const QString& name, const List& args) {
    const DataFrame sent{name, args};
    const DataFrame frame = sent.unwrapped();
    auto& kept = m_stream->kept.data;
    // At the limit a new name is still relayed but not kept, while a known name is still replaced.
    // The test needs the wrapped frame, since unwrapping removes the marker.
    if (sent.isKept() && (kept.size() < MAX_KEPT_DATA || kept.contains(frame.name)))
        kept[frame.name] = frame.args;
    m_stream->tell(&Subscription::data, frame.name, frame.args);
}

Subscription::Subscription(std::shared_ptr<LiveStream> stream) : m_stream(std::move(stream)) {
    m_stream->viewers.append(this);
}

Subscription::~Subscription() {
    // QObject clears its QPointers in its own destructor, which runs after this body, so the entry
    // can still be found here.
    m_stream->viewers.removeOne(this);
}

bool Subscription::isPublished() const {
    return m_stream->published;
}

std::vector<DataFrame> Subscription::keptData() const {
    std::vector<DataFrame> frames;
    for (const auto& [name, args] : m_stream->kept.data)
        frames.push_back({name, args});
    return frames;
}

std::vector<MediaPacket> Subscription::keptMedia() const {
    const Kept& kept = m_stream->kept;
    std::vector<MediaPacket> packets;
    packets.reserve(kept.codecHeaders.size() + kept.video.size());
    for (const auto& [type, header] : kept.codecHeaders)
        packets.push_back(header);
    packets.insert(packets.end(), kept.video.begin(), kept.video.end());
    return packets;
}

std::unique_ptr<Publication> LiveStreams::publish(const QString& name) {
    const std::shared_ptr<LiveStream> stream = obtain(name);
    // Viewers who came before the publisher already hold this stream, and so they hear of the
    // publication.
    return stream->published ? nullptr : std::make_unique<Publication>(stream);
}

std::unique_ptr<Subscription> LiveStreams::subscribe(const QString& name) {
    return std::make_unique<Subscription>(obtain(name));
}

QStringList LiveStreams::names() const {
    QStringList result;
    for (const auto& [name, entry] : m_streams) {
        // Expired entries stay in the map until the next obtain, so lock may give null.
        if (const auto stream = entry.lock(); stream && stream->published)
            result.append(name);
    }
    return result;
}

int LiveStreams::viewerCount(const QString& name) const {
    const auto stream = m_streams.contains(name) ? m_streams.at(name).lock() : nullptr;
    return stream ? static_cast<int>(stream->viewers.size()) : 0;
}

std::shared_ptr<LiveStream> LiveStreams::obtain(const QString& name) {
    std::erase_if(m_streams, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<LiveStream> stream = m_streams[name].lock();
    if (!stream)
        m_streams[name] = stream = std::make_shared<LiveStream>();
    return stream;
}

} // namespace parlobox::rtmp
