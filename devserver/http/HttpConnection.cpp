/*
 * Runs one client's requests one after another through a state machine: head, body, waiting for
 * the handler, sending, then the next head or the close. Socket signals drive it: arriving bytes
 * enter through read(), and written bytes call send() for more. The body passes through m_spool
 * and the response through m_writer, each existing only for its phase. A refusal takes the same
 * way out as a response, but ends the connection.
 */
#include "devserver/http/HttpConnection.h"

#include <QPointer>
#include <QTcpSocket>

namespace parlobox::devserver {

namespace {

constexpr qint64 MAX_HEAD_BYTES = 64 << 10;
constexpr qint64 MAX_BODY_BYTES = qint64(2) << 30;
constexpr qint64 PIECE_BYTES = 256 << 10;
constexpr Milliseconds THROTTLE_TICK = 100ms;

} // namespace

HttpConnection::HttpConnection(QTcpSocket& socket, Clock& clock, Dispatch dispatch, Screen screen)
    : QObject(&socket),
      m_socket(socket),
      m_dispatch(std::move(dispatch)),
      m_screen(std::move(screen)),
      m_throttle(clock) {
    // A full buffer stops the socket from reading on, so a client that sends faster than its
    // requests are handled is held back.
    socket.setReadBufferSize(4 * PIECE_BYTES);
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(&socket, &QTcpSocket::readyRead, this, &HttpConnection::read);
    connect(&socket, &QTcpSocket::bytesWritten, this, &HttpConnection::send);
    connect(&socket, &QTcpSocket::disconnected, this, [this] {
        m_state = State::Closed;
        // Deferred, because the socket is still emitting the signal that led here.
        m_socket.deleteLater();
    });
}

void HttpConnection::read() {
    if (m_state == State::ReadingHead)
        readHead();
    // A second `if`, not an `else`: readHead may just have moved on to the body, whose bytes may
    // already be buffered. For an empty body no further readyRead need ever come.
    if (m_state == State::ReadingBody)
        readBody();
}

void HttpConnection::readHead() {
    while (m_socket.bytesAvailable() > 0) {
        // Read by lines, so that nothing beyond the blank line is taken from the socket. A line
        // that is still incomplete is added as far as it goes and completed by a later call.
        m_head += m_socket.readLine(MAX_HEAD_BYTES);
        if (m_head.size() > MAX_HEAD_BYTES)
            return refuse(431);
        if (m_head.endsWith("\r\n\r\n"))
            return beginBody();
    }
}

void HttpConnection::beginBody() {
    std::optional<Request> request = Request::parseHead(std::exchange(m_head, {}).trimmed());
    if (!request)
        return refuse(400);
    m_request = std::move(*request);
    m_request.peer = m_socket.peerAddress();

    bool isNumber = false;
    const qint64 length = m_request.headers.value("content-length", "0").toLongLong(&isNumber);
    if (m_request.headers.contains("transfer-encoding"))
        return refuse(411);
    if (!isNumber || length < 0)
        return refuse(400);
    // Refused on its head alone, so that nothing of it is spooled; before "100 Continue", so that a client that waits
    // for it sends nothing at all.
    if (length > MAX_BODY_BYTES)
        return refuse(413);
    if (const int status = m_screen ? m_screen(m_request, length) : 0)
        return refuse(status);
    if (m_request.headers.value("expect") == "100-continue")
        m_socket.write("HTTP/1.1 100 Continue\r\n\r\n");
    m_spool.emplace(length);
    m_state = State::ReadingBody;
}

void HttpConnection::readBody() {
    // Takes no more than this body lacks; what follows belongs to the next request and stays in
    // the socket.
    if (!m_spool->append(m_socket.read(std::min(m_spool->missing(), m_socket.bytesAvailable()))))
        return refuse(503);
    if (m_spool->missing() > 0)
        return;
    const std::optional<Blob> body = std::exchange(m_spool, std::nullopt)->finish();
    if (!body)
        return refuse(503);
    if (!m_request.setBody(*body))
        return refuse(400);

    // Set before the dispatch, since a handler may respond before it returns, and a response is
    // accepted in this state only.
    m_state = State::Waiting;
    // A copy: the handler may go on reading it after it has responded.
    m_dispatch(Request(m_request), [self = QPointer(this), number = ++m_requestNumber](Response response) {
        if (self && self->m_state == State::Waiting && self->m_requestNumber == number)
            self->respond(std::move(response));
    });
}

void HttpConnection::refuse(int status) {
    // There is no telling where the next request would begin.
    m_request.keepAlive = false;
    respond(Response::error(status));
}

void HttpConnection::respond(Response response) {
    m_state = State::Sending;
    m_writer.emplace(std::move(response), m_request);
    m_socket.write(m_writer->head());
    if (m_writer->bytesPerSecond() > 0)
        m_throttle.start(THROTTLE_TICK, [this] { refill(); });
    refill();
}

void HttpConnection::refill() {
    const qint64 rate = m_writer->bytesPerSecond();
    // At 50,000 bytes per second a tick of 100 ms allows 5,000. At 5 the division gives 0, and the
    // minimum of 1 keeps the response moving. What a tick leaves unused is not carried over.
    m_allowance = rate > 0 ? std::max<qint64>(1, rate * THROTTLE_TICK / 1s) : m_writer->remaining();
    send();
}

void HttpConnection::send() {
    // bytesWritten also reports the "100 Continue" line, at a time when there is no writer yet.
    if (m_state != State::Sending)
        return;
    // Stops while 256 KiB or more wait in the socket, so a large response is not piled up in
    // memory; bytesWritten resumes it.
    while (m_writer->remaining() > 0 && m_allowance > 0 && m_socket.bytesToWrite() < PIECE_BYTES) {
        const QByteArray piece = m_writer->read(std::min(m_allowance, PIECE_BYTES));
        // The head is already on its way, too late for an error status, so a body that fails
        // midway is broken off.
        if (piece.isEmpty())
            return m_socket.abort();
        m_allowance -= piece.size();
        m_socket.write(piece);
    }
    if (m_writer->remaining() == 0)
        finishResponse();
}

void HttpConnection::finishResponse() {
    m_throttle.stop();
    m_writer.reset();
    const bool keepAlive = std::exchange(m_request, {}).keepAlive;
    m_state = keepAlive ? State::ReadingHead : State::Closed;
    // disconnectFromHost still sends what is pending. On a kept connection, buffered bytes of the
    // next request may raise no new readyRead, so read() is called for them, queued so that this
    // call ends first.
    if (!keepAlive)
        m_socket.disconnectFromHost();
    else if (m_socket.bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::read, Qt::QueuedConnection);
}

} // namespace parlobox::devserver
