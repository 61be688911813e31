#pragma once

#include "platform/rtmp/Transport.h"
#include "platform/rtmp/TunnelServer.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

#include <memory>
#include <optional>
#include <vector>

namespace parlobox::devserver {

class Application;
class ClientConnection;

/// Accepts RTMP and RTMPT clients and hands them to applications.
class MediaServer : public QObject {
public:
    explicit MediaServer(Clock& clock);
    ~MediaServer() override;

    /// The application must outlive the server.
    void addApplication(const QString& name, Application& application);

    /// Port 0 takes a free one.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;

    /// Answers a POST to /open/, /send/, /idle/ or /close/ with an application/x-fcs body; none stands for 404.
    std::optional<QByteArray> tunnel(const QString& path, const QByteArray& body);

    /// Serves a client that came over some other transport.
    void serve(rtmp::TransportPtr transport);

    /// Cuts every connection, or those of one application, as a network failure would.
    void dropConnections(const QString& application = {});
    /// Stops listening and drops every connection, tunnelled ones too.
    void close();

private:
    void accept(std::unique_ptr<rtmp::Pipe> pipe);

    Clock& m_clock;
    QHash<QString, Application*> m_applications;
    QTcpServer m_listener;
    rtmp::TunnelServer m_tunnels;
    std::vector<std::unique_ptr<ClientConnection>> m_connections;
};

} // namespace parlobox::devserver
