/*
 * Accepts connections and finds the handler for each request. A connection consults screen() on
 * the head and then hands the complete request to answer(), where the filter comes first, then the
 * routes, then 404. Handlers respond through a callback, at once or later.
 */
#include "devserver/http/HttpServer.h"

#include "devserver/http/HttpConnection.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace parlobox::devserver {

HttpServer::HttpServer(Clock& clock) : m_clock(clock), m_listener(new QTcpServer(this)) {
    connect(m_listener, &QTcpServer::newConnection, this, &HttpServer::accept);
}

HttpServer::~HttpServer() {
    // Done while the members still exist: the sockets are children of the listener, which the
    // QObject base deletes only after them.
    dropConnections();
}

bool HttpServer::listen(const QHostAddress& address, quint16 port) {
    return m_listener->listen(address, port);
}

quint16 HttpServer::port() const {
    return m_listener->serverPort();
}

void HttpServer::route(const QString& pattern, Handler handler) {
    // Wraps a handler that returns its response as one that calls back, so that m_routes holds a
    // single kind.
    routeDeferred(pattern, [handler = std::move(handler)](const Request& request, const Respond& respond) {
        respond(handler(request));
    });
}

void HttpServer::routeDeferred(const QString& pattern, DeferredHandler handler) {
    // A pattern registered again replaces its former handler.
    m_routes[pattern] = std::move(handler);
}

void HttpServer::serveFolder(const QString& prefix, const QString& folder) {
    route(prefix + '*', [prefix, folder](const Request& request) {
        // With the prefix "/files/", the path "/files/a/b.txt" looks up "a/b.txt" in the folder.
        return Response::fileIn(folder, request.path.mid(prefix.size()));
    });
}

void HttpServer::dropConnections() {
    // Aborting discards unsent output. The listener goes on accepting unless it is closed first,
    // as close() does.
    for (QTcpSocket* socket : m_listener->findChildren<QTcpSocket*>())
        socket->abort();
}

void HttpServer::close() {
    m_listener->close();
    dropConnections();
}

void HttpServer::accept() {
    // One signal may stand for several waiting connections, hence the loop.
    while (QTcpSocket* socket = m_listener->nextPendingConnection())
        new HttpConnection(*socket, m_clock, std::bind_front(&HttpServer::answer, this),
                           std::bind_front(&HttpServer::screen, this));
}

int HttpServer::screen(const Request& head, qint64 length) const {
    if (m_admits && !m_admits(head))
        return 403;
    // The limit is a function, asked anew for each request, so it can change while the server
    // runs. Without one, no length is refused here.
    return m_bodyLimit && length > m_bodyLimit() ? 413 : 0;
}

void HttpServer::dispatch(const Request& request, Respond respond) const {
    // Requests from connections were screened on their announced length and go straight to
    // answer(); here the body is already complete, and its real size counts.
    if (const int status = screen(request, request.body.size()))
        return respond(Response::error(status));
    answer(request, std::move(respond));
}

void HttpServer::answer(const Request& request, Respond respond) const {
    // Copies, so that a filter or a handler may replace itself.
    if (const Filter filter = m_filter; filter && filter(request, respond))
        return;
    // An empty handler means that no route fits.
    if (const DeferredHandler handler = handlerFor(request.path))
        handler(request, std::move(respond));
    else
        respond(Response::error(404));
}

HttpServer::DeferredHandler HttpServer::handlerFor(const QString& path) const {
    if (m_routes.contains(path))
        return m_routes[path];
    QString best;
    for (const QString& pattern : m_routes.keys()) {
        if (pattern.endsWith('*') && pattern.size() > best.size() && path.startsWith(pattern.chopped(1)))
            best = pattern;
    }
    return m_routes.value(best);
}

} // namespace parlobox::devserver
