#pragma once

#include "platform/system/Random.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

namespace parlobox {

/// A hop on the loopback address between clients and one port of a server, which breaks the connections that pass
/// through it when told to. Connections that come later pass unharmed.
class FaultProxy {
public:
    FaultProxy();
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    quint16 port() const { return m_listener.serverPort(); }
    /// Where it forwards to; may be set after clients were given port().
    void setTarget(quint16 port) { m_target = port; }

    /// Ends every connection at both ends, as a broken cable would.
    void cut();
    /// Carries no more bytes on any present connection, either way, and keeps it open: neither end learns anything,
    /// not even that the other closed.
    void stall();
    /// Sends the clients of every present connection bytes that the server never wrote, then forwards again.
    void feedGarbage(qsizetype bytes = 4096);

    /// Connections that are open at the client's end and still carry bytes.
    int carried() const;
    /// Stalled or garbled connections that the client still holds open.
    int harmedAndHeld() const;
    /// Connections that have ever come in.
    int accepted() const { return m_accepted; }

private:
    struct Hop {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
        /// What the client sent before the server accepted.
        QByteArray early;
        bool stalled = false;
        bool harmed = false;
    };

    using HopPtr = std::shared_ptr<Hop>;

    void accept(QTcpSocket* client);
    static void forward(Hop& hop, QTcpSocket& from, QTcpSocket* to);
    void onClosed(const HopPtr& hop, QTcpSocket& closed);
    static void close(QTcpSocket* socket);
    void forget();
    std::vector<QTcpSocket*> ends() const;

    QTcpServer m_listener;
    quint16 m_target = 0;
    /// The sockets' handlers hold their hop too, so that it outlives neither of them and dies with both.
    std::vector<HopPtr> m_hops;
    Random m_random{7};
    int m_accepted = 0;
};

} // namespace parlobox
