/*
 * Serves one RTMP client from its first message to its end. Messages enter at receive, and handle
 * passes them to the shared objects, to a stream or to the command path. Until an application has
 * accepted the client, connect is the one command allowed; afterwards dispatch settles answers,
 * calls application methods or manages streams. Handlers report a bad message by returning text,
 * and receive then drops the client. Endings from either side meet in close, which acts once and
 * leaves the final clean-up to the event loop.
 */
#include "devserver/media/ClientConnection.h"

#include "devserver/media/Application.h"
#include "platform/rtmp/StatusCodes.h"

#include <QLoggingCategory>

#include <utility>

namespace parlobox::devserver {

using namespace rtmp;

namespace {

Q_LOGGING_CATEGORY(logMedia, "parlobox.devserver.media", QtInfoMsg)

constexpr Milliseconds CONNECT_LIMIT = 60s;
/// Fewer pings than a real server sends, to the same limit.
constexpr Milliseconds KEEP_ALIVE_TICK = 5s;
// With ticks of 5 s, pings go out from the second silent tick to the eleventh, and the twelfth
// drops the client. As the last message falls somewhere between two ticks, that is 55 to 60 s
// after it.
constexpr int PING_AFTER_TICKS = 2;
constexpr int DROP_AFTER_TICKS = 12;
constexpr std::size_t MAX_STREAMS = 256;

} // namespace

// The map of applications is kept by reference, so it must outlive the connection. It is looked up
// only when connect arrives, so an application added in the meantime is found.
ClientConnection::ClientConnection(TransportPtr transport, const QHash<QString, Application*>& applications,
                                   Clock& clock)
    : m_applications(applications), m_transport(std::move(transport)), m_connectTimer(clock), m_keepAlive(clock) {
    connect(m_transport.get(), &Transport::received, this, &ClientConnection::receive);
    connect(m_transport.get(), &Transport::closed, this, [this](const QString& reason) {
        qCInfo(logMedia).noquote() << "A connection ended:" << reason;
        // At once, so that a client that has reconnected already finds its stream names free.
        m_streams.clear();
        // Still needed though the transport is gone already: it stops the keep-alive timer and
        // queues onDisconnect and finished.
        close();
    });
    connect(&m_sharedObjectUser, &SharedObjectUser::told, this,
            [this](const SharedObjectMessage& message) { m_transport->send(toMessage(message, m_encoding)); });
    // A client that never sends an acceptable connect would otherwise stay for ever, as the
    // keep-alive timer starts only in admit.
    m_connectTimer.startOnce(CONNECT_LIMIT, [this] { close(); });
}

void ClientConnection::keepAlive() {
    // Equality is enough, since close stops the timer and any message received sets the count back
    // to zero.
    if (++m_silentTicks == DROP_AFTER_TICKS) {
        qCInfo(logMedia) << "A silent client was dropped";
        m_streams.clear();
        return close();
    }
    if (m_silentTicks >= PING_AFTER_TICKS)
        m_transport->send(userControl(UserEvent::Ping, {0}));
}

void ClientConnection::call(const QString& method, const List& args, Responder responder) {
    // The pending call's number travels as the transaction, and dispatch uses the client's answer
    // to settle it.
    m_transport->send(toMessage(Command{method, args, m_calls.add(std::move(responder))}, m_encoding));
}

void ClientConnection::close() {
    // Closing the transport may emit closed, whose handler calls this method again; the flag ends
    // that second round.
    if (std::exchange(m_closed, true))
        return;
    m_keepAlive.stop();
    m_transport->close();
    // This has to wait for the event loop, because close can be called from deep inside a message
    // handler, an application method or the server's loop over its connections, and finished leads
    // to this object's deletion. A client that was refused has no application, so it gets finished
    // without onDisconnect. Nothing may touch a member after the emit.
    const auto finish = [this] {
        m_streams.clear();
        if (m_application)
            m_application->onDisconnect(*this);
        emit finished();
    };
    QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
}

void ClientConnection::receive(const Message& message) {
    m_silentTicks = 0;
    if (const QString error = handle(message); !error.isEmpty()) {
        qCWarning(logMedia).noquote() << "A client was dropped:" << error;
        close();
    }
}

QString ClientConnection::handle(const Message& message) {
    if (isSharedObject(message.type))
        return handleSharedObject(message);
    // Stream ids start at 1, so a message on stream 0 never matches here. One for a stream that is
    // unknown or already deleted falls through to the next check and is ignored, not treated as an
    // error.
    if (const auto stream = m_streams.find(message.streamId); stream != m_streams.end())
        return stream->second->handle(message);
    if (message.streamId != 0 || !isCommand(message.type))
        return {};

    const Parsed<Command> command = parseCommand(message);
    if (!command)
        return command.error;
    // Once an application is set, a second connect is no longer special and goes to dispatch like
    // any other name.
    if (m_application)
        dispatch(*command);
    else if (command->name == "connect")
        admit(*command);
    else
        return "a command came before the connect";
    return {};
}

QString ClientConnection::handleSharedObject(const Message& message) {
    const Parsed<SharedObjectMessage> request = parseSharedObject(message);
    // Before acceptance, or for an application without shared objects, a well-formed request is
    // ignored. A malformed one still returns its error and ends the connection.
    SharedObjects* objects = m_application ? m_application->sharedObjects(*this) : nullptr;
    if (request && objects)
        objects->handle(m_sharedObjectUser, *request,
                        [this](const SharedObjectMessage& named, const SharedObjectEvent& event) {
                            return m_application->permits(*this, named, event);
                        });
    return request.error;
}

void ClientConnection::dispatch(const Command& command) {
    // The order matters: answers are taken out first, so that their name is not looked up as a
    // method, and the application's own methods come before the built-in stream commands, which it
    // can thus replace.
    if (command.isAnswer())
        m_calls.settle(command);
    else if (const Application::Method method = m_application->method(command.name))
        answer(command.result(method(*this, command.args)));
    else if (!manageStreams(command))
        answer(command.noSuchMethod());
}

void ClientConnection::admit(const Command& request) {
    // For example, "chat/room_42?x=1" loses its query and gives the application "chat" and the
    // instance "room_42". Empty parts are skipped, so "chat//room_42" gives the same, while
    // "chat/a/b" has the instance "a/b".
    const QString path = request.properties["app"].toString().section('?', 0, 0);
    m_applicationName = path.section('/', 0, 0, QString::SectionSkipEmpty);
    m_instance = path.section('/', 1, -1, QString::SectionSkipEmpty);
    if (request.properties["objectEncoding"].toInt() == static_cast<int>(ObjectEncoding::Amf3))
        m_encoding = ObjectEncoding::Amf3;

    Application* application = m_applications.value(m_applicationName);
    if (!application)
        return refuse(request, status::error(status::CONNECT_REJECTED, "No such application"));
    // Only an empty optional accepts the client; a reason that is an empty string still refuses.
    if (const std::optional<QString> reason = application->refusal(*this, request.args))
        return refuse(request, status::error(status::CONNECT_REJECTED, *reason).set("application", *reason));

    // From here on handle sends commands to dispatch, and close will lead to onDisconnect. Setting
    // it only after the refusal check spares the application a disconnect for a client that it
    // never took.
    m_application = application;
    m_connectTimer.stop();
    m_keepAlive.start(KEEP_ALIVE_TICK, [this] { keepAlive(); });
    Command result =
        request.result(status::info(status::CONNECT_SUCCESS).set("objectEncoding", static_cast<int>(m_encoding)));
    result.properties = Object{{"capabilities", 31}};
    m_transport->send(toMessage(result));
    // Comes after the reply, so that whatever the application sends from onConnect follows the
    // success message.
    application->onConnect(*this, request.args);
}

void ClientConnection::refuse(const Command& request, const Object& info) {
    m_transport->send(toMessage(request.error(info)));
    close();
}

// Returns false for a command that dispatch should answer as an unknown method. That includes
// createStream when the application has no streams or the client holds 256 already. The courtesies
// and deleteStream return true and get no answer at all.
bool ClientConnection::manageStreams(const Command& command) {
    // Encoders and players announce themselves with these, and take an error badly.
    static const QStringList COURTESIES{"releaseStream", "FCPublish",       "FCUnpublish", "FCSubscribe",
                                        "FCUnsubscribe", "getStreamLength", "_checkbw"};
    LiveStreams* streams = m_application->streams();
    if (command.name == "createStream" && streams && m_streams.size() < MAX_STREAMS) {
        createStream(command, *streams);
    } else if (command.name == "deleteStream") {
        m_streams.erase(static_cast<quint32>(argument(command.args, 0).toInt()));
    } else {
        return COURTESIES.contains(command.name);
    }
    return true;
}

void ClientConnection::createStream(const Command& request, LiveStreams& streams) {
    // Ids are counted up and not taken from deleted streams, so a late message for an old stream
    // cannot land in a new one.
    const quint32 id = ++m_lastStreamId;
    m_streams[id] = std::make_unique<ServedStream>(*m_transport, id, streams, ServedStream::Access::PublishAndPlay);
    m_transport->send(toMessage(request.result(id)));
}

void ClientConnection::answer(const Command& answer) {
    // Transaction 0 marks a command whose sender expects no answer.
    if (answer.transaction != 0)
        m_transport->send(toMessage(answer, m_encoding));
}

} // namespace parlobox::devserver
