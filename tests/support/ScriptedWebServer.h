#pragma once

#include <QStringList>
#include <QTcpServer>

#include <functional>

namespace parlobox {

/// Answers each request on loopback with the raw bytes that the test gives for its path, whatever they are, and then
/// closes the connection, so that the next request comes on a new one.
class ScriptedWebServer {
public:
    /// The bytes sent for a request to that path; none closes the connection without an answer.
    using Script = std::function<QByteArray(const QString& path)>;

    explicit ScriptedWebServer(Script script);

    /// A whole answer of that status and body.
    static QByteArray reply(int status, const QByteArray& body = {});

    quint16 port() const { return m_listener.serverPort(); }
    /// Of each request that came in whole, in order.
    const QStringList& requestedPaths() const { return m_requestedPaths; }

private:
    void read(QTcpSocket& socket);

    Script m_script;
    QStringList m_requestedPaths;
    QTcpServer m_listener;
};

} // namespace parlobox
