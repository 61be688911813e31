/*
 * Runs one connect to a server and shares its transport among calls, streams and shared objects.
 * The constructor opens the transport and sends the connect; until accept() runs, send() queues
 * what others want to send. Incoming messages enter at receive(), which passes them to a stream's
 * receiver, to a pending call or to a signal. Failures meet in fail(), which only reports them:
 * the owner must answer `lost` or `refused` with end(), which takes everything down.
 */
#include "platform/net/ServerLink.h"

#include "platform/net/Log.h"
#include "platform/net/NetStream.h"
#include "platform/net/ServerChannel.h"
#include "platform/net/Transports.h"
#include "platform/rtmp/StatusCodes.h"

#include <QUrl>

#include <utility>

namespace parlobox {

using namespace rtmp;

namespace {

// Counts from the constructor; accept() and end() stop it.
constexpr Milliseconds CONNECT_LIMIT = 20s;
/// Bit sets of the codecs that we can decode.
constexpr int AUDIO_CODECS = 0x0DF7;
constexpr int VIDEO_CODECS = 0x00FC;

} // namespace

ServerLink::ServerLink(Clock& clock, const QString& url, const List& args, ObjectEncoding encoding,
                       const rtmfp::Identity* identity)
    : m_encoding(encoding),
      m_host(QUrl(url).host()),
      m_transport(openTransport(QUrl(url), clock, identity)),
      m_connectTimer(clock),
      m_watchdog(clock) {
    if (!m_transport) {
        // Queued, because nobody can have connected to `lost` while the constructor still runs.
        QMetaObject::invokeMethod(this, [this] { fail("the address is not usable"); }, Qt::QueuedConnection);
        return;
    }
    connect(m_transport.get(), &Transport::received, this, &ServerLink::receive);
    connect(m_transport.get(), &Transport::closed, this, &ServerLink::fail);
    m_direct = new DirectStreams(clock, *m_transport, this);
    connect(m_direct, &DirectStreams::status, this, &ServerLink::status);
    m_connectTimer.startOnce(CONNECT_LIMIT, [this] { fail("the server did not answer the connect"); });
    sendConnect(url, args);
}

void ServerLink::sendConnect(const QString& url, const List& args) {
    const QUrl address(url);
    // The app is the path without its leading slash, plus the query: "/chat/room" with the query
    // "a=1" gives "chat/room?a=1".
    const Object properties{{"app", address.path().mid(1) + (address.hasQuery() ? '?' + address.query() : QString())},
                            {"flashVer", "LNX 11,2,0,0"},
                            {"tcUrl", url},
                            {"fpad", false},
                            {"capabilities", 239},
                            {"audioCodecs", AUDIO_CODECS},
                            {"videoCodecs", VIDEO_CODECS},
                            {"videoFunction", 1},
                            {"objectEncoding", static_cast<int>(m_encoding)}};
    // The transaction number ties the server's answer to these two handlers, which dispatch()
    // reaches through settle().
    const double transaction = m_calls.add({.result = [this](const Value& info) { accept(info); },
                                            .status = [this](const Value& info) { emit refused(info); }});
    // Servers take a connect only in AMF0, whatever encoding it asks for.
    m_transport->send(toMessage(Command{"connect", args, transaction, properties}));
}

// A rejection can also arrive as a result. The link then stays unopened, and what is held is never
// sent.
void ServerLink::accept(const Value& info) {
    if (info["code"] == status::CONNECT_REJECTED)
        return emit refused(info);
    // Must come before the held messages go out: send() would otherwise put them straight back
    // into the queue.
    m_state = State::Open;
    m_connectTimer.stop();
    // A peer-to-peer transport has a keep-alive of its own.
    if (nearID().isEmpty())
        watch();
    for (const Message& message : std::exchange(m_held, {}))
        send(message);
    // Emitted last, so that messages queued during the connect go out ahead of those that a
    // handler sends. A server that gives no code is reported as a success.
    emit status(info["code"].isString() ? info : status::info(status::CONNECT_SUCCESS));
}

void ServerLink::watch() {
    connect(&m_watchdog, &Watchdog::pingDue, this, [this] { send(userControl(UserEvent::Ping, {0})); });
    // This is the one call that every server answers. The stream is not deleted: some servers give all the same id.
    connect(&m_watchdog, &Watchdog::callDue, this, [this] { createStream([](quint32) {}); });
    // Any received message resets the count, the answer to either probe included, so this needs a
    // server that stays silent throughout.
    connect(&m_watchdog, &Watchdog::expired, this, [this] { fail("the server has gone silent"); });
    m_watchdog.start();
}

void ServerLink::end() {
    // Set first, so that whatever the handlers of `ended` still try to send is dropped and a late
    // fail() does nothing.
    m_state = State::Ended;
    m_connectTimer.stop();
    m_watchdog.stop();
    emit ended();
    // Cuts off all listeners of this link, so closing the direct streams and the transport below
    // can no longer reach them.
    disconnect();
    if (m_direct)
        m_direct->close();
    m_transport.reset();
    deleteLater();
}

// Does not change the state itself; that is left to end(). After end() it is silent.
void ServerLink::fail(const QString& reason) {
    if (hasEnded())
        return;
    // The transport's advice is wanted only when the connect never succeeded. It is appended to
    // the reason after a semicolon.
    const QString advice = !isOpen() && m_transport ? m_transport->connectAdvice() : QString();
    qCInfo(logNet).noquote() << "The connection to" << m_host
                             << "ended:" << (advice.isEmpty() ? reason : reason + "; " + advice);
    emit lost();
}

QString ServerLink::nearID() const {
    return m_transport ? m_transport->nearID() : QString();
}

qint64 ServerLink::backlog() const {
    return m_transport ? m_transport->backlog() : 0;
}

// While connecting, messages are held in order; once ended, they are dropped. An open link has a
// transport, since only a received answer can open it.
void ServerLink::send(const Message& message) {
    if (isOpen())
        m_transport->send(message);
    else if (!hasEnded())
        m_held.push_back(message);
}

void ServerLink::send(const SharedObjectMessage& message) {
    send(toMessage(message, m_encoding));
}

void ServerLink::call(const QString& method, const List& args, Responder responder) {
    send(toMessage(Command{method, args, m_calls.add(std::move(responder))}, m_encoding));
}

// Transaction 0 means that the caller expects no answer.
void ServerLink::answer(const Command& answer) {
    // Not held back: a server may call us before it decides on the connect.
    if (m_transport && answer.transaction != 0)
        m_transport->send(toMessage(answer, m_encoding));
}

void ServerLink::createStream(std::function<void(quint32)> created) {
    // One function serves both outcomes: a refusal carries an info object instead of a number,
    // which comes out as id 0.
    const auto settle = [created = std::move(created)](const Value& id) { created(static_cast<quint32>(id.toInt())); };
    send(toMessage(Command{"createStream", {}, m_calls.add({settle, settle})}));
}

void ServerLink::route(quint32 id, Transport* receiver, bool plays) {
    m_routes[id] = receiver;
    if (plays)
        m_players.insert(id);
}

void ServerLink::deleteStream(quint32 id) {
    // The route goes first, so messages still under way for this stream find no receiver and are
    // dropped by deliver().
    m_routes.remove(id);
    m_players.remove(id);
    send(toMessage(Command{"deleteStream", {id}}));
}

TransportPtr ServerLink::openChannel(const QString& peerID, bool plays) {
    if (!m_transport)
        return nullptr;
    if (peerID.isEmpty())
        return TransportPtr(new ServerChannel(*this, plays));
    // m_direct needs no check: the constructor creates it whenever there is a transport.
    return peerID == NetStream::DIRECT_CONNECTIONS ? m_direct->openPublisher() : m_direct->openSubscriber(peerID);
}

void ServerLink::setPeerAdmission(const DirectStreams::Admission& admission) {
    if (m_direct)
        m_direct->setAdmission(admission);
}

void ServerLink::reviewPeers() {
    if (m_direct)
        m_direct->review();
}

// The order of the tests matters. Shared object messages are taken whatever their stream, then
// anything with a stream id goes to its receiver, so only commands on stream 0 are treated as the
// link's own. A shared object message or command that cannot be parsed fails the whole link.
void ServerLink::receive(const Message& message) {
    m_watchdog.heard();
    if (isSharedObject(message.type)) {
        const Parsed<SharedObjectMessage> parsed = parseSharedObject(message);
        parsed ? emit sharedObjectReceived(*parsed) : fail(parsed.error);
    } else if (message.streamId != 0) {
        deliver(message);
    } else if (isCommand(message.type)) {
        const Parsed<Command> parsed = parseCommand(message);
        parsed ? dispatch(*parsed) : fail(parsed.error);
    } else if ((isMedia(message.type) || isData(message.type)) && m_players.size() == 1) {
        // Some servers send all that they play on stream 0. With one player it can only be for that one; with more
        // nobody can tell, and a wrong picture is worse than none.
        Message addressed = message;
        // If the only player has stream 3, a video message on stream 0 is delivered as if it had
        // come on stream 3.
        addressed.streamId = *m_players.cbegin();
        deliver(addressed);
    }
}

void ServerLink::deliver(const Message& message) {
    // Emits the receiver's own signal for it, so a stream listens to a server channel as to any
    // other transport. An unknown id yields null and the message is dropped.
    if (Transport* receiver = m_routes.value(message.streamId))
        emit receiver->received(message);
}

// Answers must be sorted out first, as they belong to a pending call whatever they are named. What
// is neither an answer nor a status is the server calling us.
void ServerLink::dispatch(const Command& command) {
    if (command.isAnswer())
        m_calls.settle(command);
    else if (command.name == "onStatus")
        report(argument(command.args, 0));
    else
        emit called(command);
}

// A close is not passed on as a status but ends in `lost`, like a broken transport. A rejection
// may come this way instead of as the answer to the connect, and has the same effect.
void ServerLink::report(const Value& info) {
    if (info["code"] == status::CONNECT_CLOSED)
        fail("the server closed it");
    else if (info["code"] == status::CONNECT_REJECTED)
        emit refused(info);
    else
        emit status(info);
}

} // namespace parlobox
