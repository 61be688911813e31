#pragma once

#include "devserver/http/Request.h"
#include "devserver/http/Response.h"

#include <QHostAddress>
#include <QMap>
#include <QObject>

class QTcpServer;

namespace parlobox {
class Clock;
}

namespace parlobox::devserver {

/// A small HTTP/1.1 server on the event loop. Qt's own keeps whole bodies in memory and cannot pace a reply.
class HttpServer : public QObject {
public:
    using Handler = std::function<Response(const Request&)>;
    using DeferredHandler = std::function<void(const Request&, Respond)>;
    /// Returns true when it has taken the request, which it then answers or leaves hanging.
    using Filter = std::function<bool(const Request&, const Respond&)>;

    explicit HttpServer(Clock& clock);
    ~HttpServer() override;

    /// Port 0 takes a free one.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;

    /// Serves `pattern` for every method. A final "*" matches any rest; the longest match wins, and a pattern that
    /// is given again replaces the earlier handler. Range and HEAD requests need no care from the handler.
    void route(const QString& pattern, Handler handler);
    void routeDeferred(const QString& pattern, DeferredHandler handler);
    /// Serves the files below `folder` under `prefix`, which ends in "/".
    void serveFolder(const QString& prefix, const QString& folder);

    /// Asked for each request: a longer body is refused with 413 before any of it is read.
    void setBodyLimit(std::function<qint64()> limit) { m_bodyLimit = std::move(limit); }
    /// Judges every request on its head, before the body limit, the filter and the routes: one that it refuses gets
    /// 403, and nothing of its body is read.
    void setGate(std::function<bool(const Request&)> admits) { m_admits = std::move(admits); }
    /// Sees every request before the routes do; for tests that fail or delay chosen requests.
    void setFilter(Filter filter) { m_filter = std::move(filter); }
    void dropConnections();
    /// Stops listening and drops every connection.
    void close();

    /// Answers a request as if it had come over the network.
    void dispatch(const Request& request, Respond respond) const;

private:
    void accept();
    /// The status that refuses a request on its head, or 0.
    int screen(const Request& head, qint64 length) const;
    /// After the screen.
    void answer(const Request& request, Respond respond) const;
    DeferredHandler handlerFor(const QString& path) const;

    Clock& m_clock;
    QTcpServer* m_listener;
    QMap<QString, DeferredHandler> m_routes;
    Filter m_filter;
    std::function<qint64()> m_bodyLimit;
    std::function<bool(const Request&)> m_admits;
};

} // namespace parlobox::devserver
