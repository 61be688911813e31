/*
 * Builds replies as plain values and decides which files may be served. Nothing is opened for
 * reading here: a file reply carries only its path, which `ResponseWriter` opens later.
 */
#include "devserver/http/Response.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace parlobox::devserver {

Response Response::text(const QString& text) {
    return {.body = text.toUtf8()};
}

Response Response::bytes(QByteArray body, QByteArray contentType) {
    return {.contentType = std::move(contentType), .body = std::move(body)};
}

Response Response::error(int status, const QString& reason) {
    return {.status = status, .body = (reason.isEmpty() ? reasonPhrase(status) : reason.toUtf8()) + '\n'};
}

Response Response::file(const QString& path) {
    // Goes by the extension alone, so the file is not read and need not exist yet.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return {.contentType = type.name().toUtf8(), .filePath = path};
}

Response Response::fileIn(const QString& folder, const QString& relative) {
    const std::optional<QString> path = confinedPath(folder, relative);
    // A missing file and a path out of the folder get the same 404, so the reply does not tell
    // them apart.
    return path ? file(*path) : error(404);
}

Response& Response::asAttachment(const QString& fileName) {
    // Percent-encoding keeps quotes, line breaks and non-ASCII letters out of the header: `é.txt`
    // is sent as `%C3%A9.txt`.
    headers.emplace_back("Content-Disposition",
                         "attachment; filename*=UTF-8''" + fileName.toUtf8().toPercentEncoding());
    return *this;
}

std::optional<QString> confinedPath(const QString& folder, const QString& relative) {
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || relative.contains(QChar::Null))
        return std::nullopt;
    // Resolves links and `..` before the comparison, and is empty for a missing file.
    QString path = QFileInfo(root + '/' + relative).canonicalFilePath();
    // The slash matters: without it, a root of `/data` would also admit `/database/x`.
    if (!path.startsWith(root + '/') || !QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

QByteArray reasonPhrase(int status) {
    static constexpr std::pair<int, const char*> PHRASES[] = {
        {200, "OK"},
        {206, "Partial Content"},
        {302, "Found"},
        {400, "Bad Request"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {411, "Length Required"},
        {413, "Content Too Large"},
        {416, "Range Not Satisfiable"},
        {431, "Request Header Fields Too Large"},
        {503, "Service Unavailable"},
    };
    for (const auto& [code, phrase] : PHRASES) {
        if (code == status)
            return phrase;
    }
    return "Error";
}

} // namespace parlobox::devserver
