#include "platform/net/DirectStreams.h"

#include "platform/net/Log.h"
#include "platform/rtmp/ServedStream.h"
#include "platform/rtmp/StatusCodes.h"
#include "platform/system/Clock.h"

namespace parlobox {

using namespace rtmp;

namespace {

constexpr std::size_t MAX_SUBSCRIBERS = 256;
/// A request can arrive before the rule's owner hears of the peer that sends it, so a subscriber whom the rule does not
/// admit yet waits this long, unserved, before he is refused.
constexpr Milliseconds ADMISSION_WAIT = 5s;
/// Waits are bounded for each peer and not in all, since a bound in all is one that strangers could fill and so refuse
/// a member whose request overtakes his join. A peer needs a session of his own, whose handshake is bounded, and a wait
/// holds little: a client plays a stream once, and asks again only when it plays anew.
constexpr std::size_t MAX_WAITS_PER_PEER = 4;
constexpr std::size_t MAX_HELD_COMMANDS = 16;
constexpr qsizetype MAX_HELD_BYTES = 16 << 10;

/// Enough of a peer id to tell lines of the log apart, and too little to subscribe with.
QString abbreviated(const QString& peerID) {
    return peerID.left(8) + "...";
}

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
    QString peerID;
    /// Made when the first message tells which stream id the subscriber uses.
    std::unique_ptr<ServedStream> stream;
    bool isAdmitted = false;
    /// What a subscriber asks for before he is admitted, and the end of his wait.
    std::vector<Message> held;
    qsizetype heldBytes = 0;
    std::unique_ptr<Timer> wait;
};

DirectStreams::DirectStreams(Clock& clock, Transport& transport, QObject* parent)
    : QObject(parent), m_clock(clock), m_transport(transport) {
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

void DirectStreams::setAdmission(Admission admission) {
    m_admission = std::move(admission);
    review();
}

void DirectStreams::review() {
    std::vector<Subscriber*> all;
    for (Subscriber& subscriber : m_subscribers)
        all.push_back(&subscriber);
    for (Subscriber* subscriber : all) {
        const bool isAdmitted = admits(subscriber->peerID);
        if (isAdmitted && !subscriber->isAdmitted)
            admit(*subscriber);
        else if (!isAdmitted && subscriber->isAdmitted)
            refuse(*subscriber, "is no longer admitted");
    }
}

void DirectStreams::admitWaiting() {
    while (TransportPtr link = m_transport.takePeer()) {
        const QString peerID = link->farID();
        const bool isAdmitted = admits(peerID);
        if (isAdmitted &&
            std::size_t(std::ranges::count(m_subscribers, true, &Subscriber::isAdmitted)) >= MAX_SUBSCRIBERS)
            continue;
        const auto waits = std::ranges::count_if(
            m_subscribers, [&](const Subscriber& other) { return !other.isAdmitted && other.peerID == peerID; });
        Subscriber& subscriber = m_subscribers.emplace_back(Subscriber{std::move(link), peerID});
        connect(subscriber.link.get(), &Transport::received, this,
                [this, &subscriber](const Message& message) { take(subscriber, message); });
        connect(subscriber.link.get(), &Transport::closed, this, [this, &subscriber] { dismiss(subscriber); });
        if (isAdmitted) {
            admit(subscriber);
        } else if (std::size_t(waits) >= MAX_WAITS_PER_PEER) {
            refuse(subscriber, "is not admitted");
        } else {
            subscriber.wait = std::make_unique<Timer>(m_clock);
            subscriber.wait->startOnce(ADMISSION_WAIT, [this, &subscriber] { refuse(subscriber, "is not admitted"); });
        }
    }
}

bool DirectStreams::admits(const QString& peerID) const {
    return !m_admission || (!peerID.isEmpty() && m_admission(peerID));
}

void DirectStreams::take(Subscriber& subscriber, const Message& message) {
    if (subscriber.isAdmitted)
        serve(subscriber, message);
    else if (isCommand(message.type) && (subscriber.held.size() >= MAX_HELD_COMMANDS ||
                                         subscriber.heldBytes + message.body.size() > MAX_HELD_BYTES))
        refuse(subscriber, "asked for too much before it was admitted");
    else if (isCommand(message.type))
        subscriber.heldBytes += subscriber.held.emplace_back(message).body.size();
}

void DirectStreams::admit(Subscriber& subscriber) {
    subscriber.isAdmitted = true;
    subscriber.wait.reset();
    subscriber.heldBytes = 0;
    report(status::info(status::PEER_CONNECT_SUCCESS));
    for (const Message& message : std::exchange(subscriber.held, {})) {
        if (!serve(subscriber, message))
            return;
    }
}

bool DirectStreams::serve(Subscriber& subscriber, const Message& message) {
    if (!isCommand(message.type))
        return true;
    if (!subscriber.stream) {
        subscriber.stream =
            std::make_unique<ServedStream>(*subscriber.link, message.streamId, m_streams, ServedStream::Access::Play);
    }
    if (const QString error = subscriber.stream->handle(message); !error.isEmpty()) {
        qCInfo(logNet).noquote() << "A subscriber was sent away:" << error;
        dismiss(subscriber);
        return false;
    }
    return true;
}

/// The far end sees its link closed, as when it is sent away for any other reason.
void DirectStreams::refuse(const Subscriber& subscriber, const char* why) {
    qCInfo(logNet).noquote() << "The subscriber with peer id" << abbreviated(subscriber.peerID) << why;
    dismiss(subscriber);
}

void DirectStreams::dismiss(const Subscriber& subscriber) {
    const bool wasAdmitted = subscriber.isAdmitted;
    m_subscribers.remove_if([&](const Subscriber& other) { return &other == &subscriber; });
    if (wasAdmitted)
        report(status::info(status::PEER_CONNECT_CLOSED));
}

void DirectStreams::report(const Object& info) {
    // From the event loop, since handlers publish anew or close the connection under the message in hand.
    QMetaObject::invokeMethod(this, [this, info] { emit status(info); }, Qt::QueuedConnection);
}

} // namespace parlobox
