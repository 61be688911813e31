#pragma once

#include "devserver/http/BodySpool.h"
#include "devserver/http/ResponseWriter.h"
#include "platform/system/Clock.h"

#include <QObject>

#include <functional>
#include <optional>

class QTcpSocket;

namespace parlobox::devserver {

/// One client of HttpServer: reads a request, waits for its response, sends it, and starts over.
/// It is a child of its socket, which it deletes when the client has gone.
class HttpConnection : public QObject {
public:
    using Dispatch = std::function<void(const Request&, Respond)>;
    /// The status that refuses a request on its head and its announced length, before any of its body is read; 0
    /// takes it.
    using Screen = std::function<int(const Request& head, qint64 length)>;

    /// Without a screen, bodies are cut at MAX_BODY_BYTES only.
    HttpConnection(QTcpSocket& socket, Clock& clock, Dispatch dispatch, Screen screen = {});

private:
    enum class State { ReadingHead, ReadingBody, Waiting, Sending, Closed };

    void read();
    void readHead();
    void beginBody();
    void readBody();
    void refuse(int status);
    void respond(Response response);
    void send();
    void refill();
    void finishResponse();

    QTcpSocket& m_socket;
    Dispatch m_dispatch;
    Screen m_screen;
    State m_state = State::ReadingHead;
    /// Tells a late second answer to one request from the answer to the next.
    int m_requestNumber = 0;
    QByteArray m_head;
    Request m_request;
    std::optional<BodySpool> m_spool;
    std::optional<ResponseWriter> m_writer;
    /// What a throttled response may still send in this tick.
    qint64 m_allowance = 0;
    Timer m_throttle;
};

} // namespace parlobox::devserver
