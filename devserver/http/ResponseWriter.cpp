/*
 * Prepares a reply completely on construction, then hands out its body in pieces. The order is
 * fixed: `open` finds the size, `applyRange` narrows it, and `writeHead` states the result.
 */
#include "devserver/http/ResponseWriter.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

namespace parlobox::devserver {

ResponseWriter::ResponseWriter(Response response, const Request& request) : m_response(std::move(response)) {
    open();
    if (m_response.status == 200)
        applyRange(request.headers.value("range"));
    writeHead(request.keepAlive);
    // Cleared only after the head is written, so HEAD still reports the length that GET would
    // send.
    if (request.method == "HEAD")
        m_remaining = 0;
}

QByteArray ResponseWriter::read(qint64 limit) {
    // Never passes the announced length, even when the file has grown since.
    const QByteArray bytes = m_source->read(std::min(limit, m_remaining));
    m_remaining -= bytes.size();
    return bytes;
}

void ResponseWriter::open() {
    if (!m_response.filePath.isEmpty()) {
        m_source = std::make_unique<QFile>(m_response.filePath);
        if (!m_source->open(QIODevice::ReadOnly))
            m_response = Response::error(404);
    }
    // Not an `else`: a failed open has just put in an error reply without a path, which is served
    // from memory here. The buffer points at this object's own `m_response.body`, so the writer
    // must not be moved while in use.
    if (m_response.filePath.isEmpty()) {
        m_source = std::make_unique<QBuffer>(&m_response.body);
        m_source->open(QIODevice::ReadOnly);
    }
    m_remaining = m_source->size();
}

void ResponseWriter::applyRange(const QByteArray& header) {
    // Eighteen digits always fit a `qint64`. Other forms, such as several ranges, are ignored and
    // the whole body is sent.
    static const QRegularExpression SINGLE_RANGE(R"(^bytes=(?!-$)(\d{0,18})-(\d{0,18})$)");
    const QRegularExpressionMatch match = SINGLE_RANGE.match(QString::fromLatin1(header));
    if (!match.hasMatch())
        return;

    const qint64 size = m_remaining;
    const QString from = match.captured(1);
    const QString to = match.captured(2);
    // For 1000 bytes, `-200` gives 800-999, `900-` gives 900-999, and `900-5000` is cut to
    // 900-999. An empty body has a last byte of -1, hence 416.
    const qint64 first = from.isEmpty() ? std::max<qint64>(0, size - to.toLongLong()) : from.toLongLong();
    const qint64 last = from.isEmpty() || to.isEmpty() ? size - 1 : std::min(size - 1, to.toLongLong());
    const bool isSatisfiable = first <= last && m_source->seek(first);
    const QString range = isSatisfiable ? QString("%1-%2").arg(first).arg(last) : "*";
    m_response.status = isSatisfiable ? 206 : 416;
    m_response.headers.emplace_back("Content-Range", QString("bytes %1/%2").arg(range).arg(size).toLatin1());
    m_remaining = isSatisfiable ? last - first + 1 : 0;
}

void ResponseWriter::writeHead(bool keepAlive) {
    auto& headers = m_response.headers;
    headers.emplace_back("Content-Type", m_response.contentType);
    headers.emplace_back("Content-Length", QByteArray::number(m_remaining));
    headers.emplace_back("Connection", keepAlive ? "keep-alive" : "close");
    headers.emplace_back("Cache-Control", "no-cache");
    if (!m_response.filePath.isEmpty())
        headers.emplace_back("Accept-Ranges", "bytes");

    m_head = "HTTP/1.1 " + QByteArray::number(m_response.status) + ' ' + reasonPhrase(m_response.status) + "\r\n";
    // Line breaks in a value become spaces, so that it cannot start another header or end the head
    // early.
    for (auto& [name, value] : headers)
        m_head += name + ": " + value.replace('\r', ' ').replace('\n', ' ') + "\r\n";
    m_head += "\r\n";
}

} // namespace parlobox::devserver
