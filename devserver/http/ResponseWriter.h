#pragma once

#include "devserver/http/Request.h"
#include "devserver/http/Response.h"

#include <QIODevice>

#include <memory>

namespace parlobox::devserver {

/// Turns a response into the bytes on the wire, a piece at a time.
class ResponseWriter {
public:
    ResponseWriter(Response response, const Request& request);

    const QByteArray& head() const { return m_head; }
    qint64 remaining() const { return m_remaining; }
    qint64 bytesPerSecond() const { return m_response.bytesPerSecond; }
    /// Empty when the file has shrunk under us.
    QByteArray read(qint64 limit);

private:
    void open();
    void applyRange(const QByteArray& header);
    void writeHead(bool keepAlive);

    Response m_response;
    std::unique_ptr<QIODevice> m_source;
    qint64 m_remaining = 0;
    QByteArray m_head;
};

} // namespace parlobox::devserver
