#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace parlobox::devserver {

struct Response {
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QByteArray body;
    /// Streamed in place of `body` when set.
    QString filePath;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    /// 0 sends as fast as the client reads.
    qint64 bytesPerSecond = 0;

    static Response text(const QString& text);
    static Response bytes(QByteArray body, QByteArray contentType);
    static Response error(int status, const QString& reason = {});
    static Response file(const QString& path);
    /// The file `relative` below `folder`; 404 when there is none, or the path leads out of the folder.
    static Response fileIn(const QString& folder, const QString& relative);

    /// Makes a browser save the reply under this name.
    Response& asAttachment(const QString& fileName);
};

/// Sends the reply to a request. Only the first call counts, and it is harmless when the client has gone.
using Respond = std::function<void(Response)>;

/// The path of an existing file below `folder`; none when `relative` leads out of it, by ".." or through a link.
std::optional<QString> confinedPath(const QString& folder, const QString& relative);

QByteArray reasonPhrase(int status);

} // namespace parlobox::devserver
