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

    /// Without a body limit, bodies are cut at MAX_BODY_BYTES only.
    HttpConnection(QTcpSocket& socket, Clock& clock, Dispatch dispatch, std::function<qint64()> bodyLimit = {});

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
    std::function<qint64()> m_bodyLimit;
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
