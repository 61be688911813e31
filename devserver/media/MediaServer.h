#pragma once

#include <QHostAddress>
#include <QObject>

#include <optional>

namespace parlobox {
class Clock;
}

namespace parlobox::devserver {

class Application;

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

    /// Cuts every connection, or those of one application, as a network failure would.
    void dropConnections(const QString& application = {});
};

} // namespace parlobox::devserver
