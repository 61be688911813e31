/*
 * Carries a byte stream over HTTP by posting one request after another. Session opens the tunnel,
 * and from then on each reply starts a timer that leads to postNext(), which sends waiting bytes,
 * polls or closes. write() only fills the outbox and hurries that timer. When the pipe closes, the
 * session lives on by itself to post what is left, then the close.
 */
#include "platform/rtmp/TunnelPipe.h"

#include "platform/rtmp/Chunks.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <utility>

namespace parlobox::rtmp {

namespace {

using namespace std::chrono_literals;

constexpr auto SHORTEST_PAUSE = 5ms;
constexpr auto LONGEST_PAUSE = 200ms;
constexpr auto LINGER_TIME = 10s;
/// Nothing comes down while a request goes up, so each is kept short.
constexpr qsizetype MAX_REQUEST_BYTES = 128 * 1024;
constexpr qint64 MAX_REPLY_BYTES = 2 * MAX_UNFINISHED_BYTES;

} // namespace

class TunnelPipe::Session : public QObject {
public:
    Session(TunnelPipe* pipe, const QString& host, quint16 port) : QObject(pipe), m_pipe(pipe) {
        m_url.setScheme("http");
        m_url.setHost(host);
        m_url.setPort(port);
        m_pollTimer.setSingleShot(true);
        m_pollTimer.callOnTimeout(this, &Session::postNext);
        post("/open/1", {}, &Session::opened);
    }

    void write(const QByteArray& bytes) {
        m_outbox += bytes;
        // If the timer is not running, a request is out and its reply will see to the outbox.
        // Starting the timer then would put two requests on the way at once.
        if (m_pollTimer.isActive())
            m_pollTimer.start(0ms);
    }

    void finish() {
        m_pipe = nullptr;
        // The pipe may be destroyed next and would take its child along.
        setParent(QCoreApplication::instance());
        // Without an id no further request can be addressed, so there is nothing to linger for.
        QTimer::singleShot(m_id.isEmpty() ? 0s : LINGER_TIME, this, &QObject::deleteLater);
        // Adds no bytes, but cuts short a pause between polls.
        write({});
    }

    qint64 backlog() const { return m_outbox.size(); }

private:
    using Handler = void (Session::*)(const QByteArray& reply);

    void post(const QString& path, const QByteArray& body, Handler handler) {
        m_url.setPath(path);
        QNetworkRequest request(m_url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-fcs");
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Accept-Encoding", "identity");
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // Servers refuse an empty body.
        QNetworkReply* reply = m_http.post(request, body.isEmpty() ? QByteArray(1, '\0') : body);
        // An abort also ends in finished(), so a reply that is too large breaks the tunnel like
        // any other failure.
        connect(reply, &QNetworkReply::readyRead, this, [reply] {
            if (reply->bytesAvailable() > MAX_REPLY_BYTES)
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply, handler] { finished(*reply, handler); });
    }

    void finished(QNetworkReply& reply, Handler handler) {
        reply.deleteLater();
        // The status is 0 when no HTTP reply came at all; the network error then says more.
        const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply.error() == QNetworkReply::NoError && status == 200)
            (this->*handler)(reply.readAll());
        else
            fail(status == 0 ? reply.errorString() : QString("the tunnel broke with HTTP status %1").arg(status));
    }

    void opened(const QByteArray& reply) {
        // The id becomes part of a path.
        static const QRegularExpression WELL_FORMED(R"(^[\w+=~-][\w+=~.-]{0,127}$)");
        const QString id = QString::fromLatin1(reply.trimmed());
        if (!WELL_FORMED.match(id).hasMatch())
            return fail("the server opened no tunnel");
        m_id = id;
        postNext();
    }

    void postNext() {
        // An outbox of 300 KiB goes out as 128, 128 and 44 KiB, with no pause between them.
        const QByteArray body = m_outbox.left(MAX_REQUEST_BYTES);
        m_outbox.remove(0, body.size());
        // Sends, polls and the close share one count, which starts at 0.
        const QString tail = '/' + m_id + '/' + QString::number(m_sequence++);
        // Bytes come before the close, so a closed pipe still empties its outbox.
        if (!body.isEmpty()) {
            m_pause = 0ms;
            post("/send" + tail, body, &Session::polled);
        } else if (m_pipe) {
            post("/idle" + tail, {}, &Session::polled);
        } else {
            post("/close" + tail, {}, &Session::ended);
        }
    }

    /// The first byte of a reply advises a pause. Ours follows the traffic instead, which keeps live media prompt.
    void polled(const QByteArray& reply) {
        const bool busy = reply.size() > 1;
        // Quiet polls double the pause: 5, 10, 20, 40, 80, 160, then 200 ms. The lower bound also
        // lifts it off the 0 that a send leaves behind.
        m_pause = busy ? SHORTEST_PAUSE : std::clamp(2 * m_pause, SHORTEST_PAUSE, LONGEST_PAUSE);
        // The timer starts before the signal, since a receiver that writes or closes can only
        // hurry a running timer. Nothing touches the session after the signal, as the receiver may
        // destroy the pipe and the session with it.
        m_pollTimer.start(m_pipe && m_outbox.isEmpty() ? m_pause : 0ms);
        if (busy && m_pipe)
            emit m_pipe->received(reply.sliced(1));
    }

    void ended(const QByteArray& /*reply*/) { deleteLater(); }

    void fail(const QString& reason) {
        // No timer runs and no request is out by now, so polling ends here. The empty id lets a
        // later finish() delete the session without lingering.
        m_id.clear();
        if (m_pipe)
            emit m_pipe->closed(reason);
        else
            deleteLater();
    }

    TunnelPipe* m_pipe;
    QNetworkAccessManager m_http;
    QUrl m_url;
    QString m_id;
    quint64 m_sequence = 0;
    QByteArray m_outbox;
    /// Polling stands in for a socket's readiness, so like the network it runs in real time. Idle while a request is
    /// out.
    QTimer m_pollTimer;
    std::chrono::milliseconds m_pause{0};
};

TunnelPipe::TunnelPipe(const QString& host, quint16 port) : m_session(new Session(this, host, port)) {}

void TunnelPipe::write(const QByteArray& bytes) {
    if (m_session)
        m_session->write(bytes);
}

void TunnelPipe::close() {
    // Clearing the pointer makes a second close, and any later write, do nothing.
    if (m_session)
        std::exchange(m_session, nullptr)->finish();
}

qint64 TunnelPipe::backlog() const {
    return m_session ? m_session->backlog() : 0;
}

} // namespace parlobox::rtmp
