#include "platform/net/DirectStreams.h"

#include "platform/net/Log.h"
#include "platform/rtmp/ServedStream.h"
#include "platform/rtmp/StatusCodes.h"

namespace parlobox {

using namespace rtmp;

namespace {

constexpr std::size_t MAX_SUBSCRIBERS = 256;

/// Stands where the server would: what is sent on it is published to our own live streams.
class PublisherChannel final : public Transport {
public:
    explicit PublisherChannel(LiveStreams& streams) : m_replies(*this) {
        m_stream.emplace(m_replies, 1, streams, ServedStream::Access::PublishAndPlay);
    }

    void send(const Message& message) override {
        if (m_stream && !m_stream->handle(message).isEmpty())
            close();
    }
    void close() override { m_stream.reset(); }
    qint64 backlog() const override { return 0; }

private:
    struct Replies final : Transport {
        explicit Replies(Transport& receiver) {
            connect(this, &Transport::received, &receiver, &Transport::received, Qt::QueuedConnection);
        }
        void send(const Message& message) override { emit received(message); }
        void close() override {}
        qint64 backlog() const override { return 0; }
    };

    Replies m_replies;
    std::optional<ServedStream> m_stream;
};

} // namespace

struct DirectStreams::Subscriber {
    TransportPtr link;
    /// Made when the first message tells which stream id the subscriber uses.
    std::unique_ptr<ServedStream> stream;
};

DirectStreams::DirectStreams(Transport& transport, QObject* parent) : QObject(parent), m_transport(transport) {
    connect(&transport, &Transport::peerWaiting, this, &DirectStreams::admitWaiting);
}

DirectStreams::~DirectStreams() = default;

TransportPtr DirectStreams::openPublisher() {
    return TransportPtr(new PublisherChannel(m_streams));
}

TransportPtr DirectStreams::openSubscriber(const QString& peerID) {
    TransportPtr link = m_transport.connectPeer(peerID);
    if (!link)
        return link;
    const auto answered = std::make_shared<bool>(false);
    const auto succeed = [this, answered] {
        *answered = true;
        report(status::info(status::PEER_CONNECT_SUCCESS));
    };
    connect(link.get(), &Transport::received, this, succeed, Qt::SingleShotConnection);
    connect(link.get(), &Transport::closed, this, [this, answered] {
        report(*answered ? status::info(status::PEER_CONNECT_CLOSED) : status::error(status::PEER_CONNECT_FAILED));
    });
    return link;
}

void DirectStreams::close() {
    m_subscribers.clear();
}

void DirectStreams::admitWaiting() {
    while (TransportPtr link = m_transport.takePeer()) {
        if (m_subscribers.size() >= MAX_SUBSCRIBERS)
            continue;
        Subscriber& subscriber = m_subscribers.emplace_back(Subscriber{std::move(link), nullptr});
        connect(subscriber.link.get(), &Transport::received, this,
                [this, &subscriber](const Message& message) { serve(subscriber, message); });
        connect(subscriber.link.get(), &Transport::closed, this, [this, &subscriber] { dismiss(subscriber); });
        report(status::info(status::PEER_CONNECT_SUCCESS));
    }
}

void DirectStreams::serve(Subscriber& subscriber, const Message& message) {
    if (!isCommand(message.type))
        return;
    if (!subscriber.stream) {
        subscriber.stream =
            std::make_unique<ServedStream>(*subscriber.link, message.streamId, m_streams, ServedStream::Access::Play);
    }
    if (const QString error = subscriber.stream->handle(message); !error.isEmpty()) {
        qCInfo(logNet).noquote() << "A subscriber was sent away:" << error;
        dismiss(subscriber);
    }
}

void DirectStreams::dismiss(const Subscriber& subscriber) {
    m_subscribers.remove_if([&](const Subscriber& other) { return &other == &subscriber; });
    report(status::info(status::PEER_CONNECT_CLOSED));
}

void DirectStreams::report(const Object& info) {
    // From the event loop, since handlers publish anew or close the connection under the message in hand.
    QMetaObject::invokeMethod(this, [this, info] { emit status(info); }, Qt::QueuedConnection);
}

} // namespace parlobox
