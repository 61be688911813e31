/*
 * Pairs each client with a connection of its own to the target port, passes bytes between the two,
 * and harms the pairs on request. A Hop ties both sockets together, and the handlers set up in
 * accept() share it. Stalling and garbling only mark hops; forwarding, closing and the counts read
 * those marks. Cutting aborts sockets and leaves the rest to their closing handlers. All of this
 * depends on a running event loop.
 */
#include "tests/support/FaultProxy.h"

namespace parlobox {

FaultProxy::FaultProxy() {
    if (!m_listener.listen(QHostAddress::LocalHost, 0))
        qFatal("The fault proxy found no free port");
    QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this] {
        while (QTcpSocket* client = m_listener.nextPendingConnection())
            accept(client);
    });
}

FaultProxy::~FaultProxy() {
    // The sockets die with the listener, and must not call back into what has gone before it.
    for (QTcpSocket* socket : m_listener.findChildren<QTcpSocket*>())
        socket->disconnect();
}

void FaultProxy::accept(QTcpSocket* client) {
    ++m_accepted;
    const HopPtr hop = m_hops.emplace_back(std::make_shared<Hop>());
    // The listener is its parent, as it is of the client that it handed out, so the destructor
    // finds both among the listener's children.
    auto* server = new QTcpSocket(&m_listener);
    hop->client = client;
    hop->server = server;
    QObject::connect(client, &QTcpSocket::readyRead, client, [hop, client] { forward(*hop, *client, hop->server); });
    QObject::connect(server, &QTcpSocket::readyRead, server, [hop, server] { forward(*hop, *server, hop->client); });
    QObject::connect(server, &QTcpSocket::connected, server, [hop, server] {
        // The exchange empties the buffer, so early bytes go out once. On a stalled hop they stay
        // unsent.
        if (!hop->stalled)
            server->write(std::exchange(hop->early, {}));
    });
    for (QTcpSocket* end : {client, server}) {
        QObject::connect(end, &QTcpSocket::disconnected, end, [this, hop, end] { onClosed(hop, *end); });
        // A refused connection reports an error but never a disconnect, so without this the client
        // would stay open. The state check passes over errors that leave the socket connected.
        QObject::connect(end, &QTcpSocket::errorOccurred, end, [this, hop, end] {
            if (end->state() == QAbstractSocket::UnconnectedState)
                onClosed(hop, *end);
        });
    }
    server->connectToHost(QHostAddress::LocalHost, m_target);
}

void FaultProxy::forward(Hop& hop, QTcpSocket& from, QTcpSocket* to) {
    // Read even when stalled, so that the sender's bytes are taken up and dropped and it notices
    // nothing.
    const QByteArray bytes = from.readAll();
    if (hop.stalled || !to)
        return;
    // Only the server's end can still be connecting; bytes for the client are written at once.
    if (to == hop.server && to->state() != QAbstractSocket::ConnectedState)
        hop.early += bytes;
    else
        to->write(bytes);
}

void FaultProxy::onClosed(const HopPtr& hop, QTcpSocket& closed) {
    // One failure can raise both an error and a disconnect, so the handlers go first and a socket
    // is dealt with only once.
    QObject::disconnect(&closed, nullptr, nullptr, nullptr);
    QTcpSocket* other = &closed == hop->client ? hop->server : hop->client;
    if (!hop->stalled && other)
        close(other);
    // This runs inside the socket's own signal, where deleting it directly would pull it from
    // under its caller.
    closed.deleteLater();
    forget();
}

void FaultProxy::close(QTcpSocket* socket) {
    // What is under way still arrives, as it would before a peer's orderly close.
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->disconnectFromHost();
    else
        socket->abort();
}

void FaultProxy::forget() {
    // A hop stays while either end is open or still connecting, so a stalled one remains countable
    // after the other end has closed.
    std::erase_if(m_hops, [](const HopPtr& hop) {
        const auto isGone = [](const QPointer<QTcpSocket>& end) {
            return !end || end->state() == QAbstractSocket::UnconnectedState;
        };
        return isGone(hop->client) && isGone(hop->server);
    });
}

std::vector<QTcpSocket*> FaultProxy::ends() const {
    std::vector<QTcpSocket*> sockets;
    for (const HopPtr& hop : m_hops)
        for (QTcpSocket* end : {hop->client.data(), hop->server.data()})
            if (end)
                sockets.push_back(end);
    return sockets;
}

void FaultProxy::cut() {
    // Aborting one end closes the other through its handler, which may forget hops meanwhile.
    for (const QPointer<QTcpSocket> end : ends())
        if (end)
            end->abort();
}

void FaultProxy::stall() {
    for (const HopPtr& hop : m_hops)
        hop->stalled = hop->harmed = true;
}

void FaultProxy::feedGarbage(qsizetype bytes) {
    for (const HopPtr& hop : m_hops) {
        if (!hop->client || hop->stalled)
            continue;
        QByteArray junk(bytes, Qt::Uninitialized);
        for (char& byte : junk)
            byte = static_cast<char>(m_random.below(256));
        hop->client->write(junk);
        // The mark stays when forwarding goes on, so harmedAndHeld() counts this hop until its
        // client closes.
        hop->harmed = true;
    }
}

int FaultProxy::carried() const {
    return static_cast<int>(std::ranges::count_if(m_hops, [](const HopPtr& hop) {
        // A garbled hop counts here too, since only a stall stops its bytes.
        return !hop->stalled && hop->client && hop->client->state() == QAbstractSocket::ConnectedState;
    }));
}

int FaultProxy::harmedAndHeld() const {
    return static_cast<int>(std::ranges::count_if(m_hops, [](const HopPtr& hop) {
        return hop->harmed && hop->client && hop->client->state() == QAbstractSocket::ConnectedState;
    }));
}

} // namespace parlobox
