/*
 * Turns received bytes into a `Request`. `parseHead` builds one from the request line and headers,
 * and `setBody` then adds the body, since it needs the content type from those headers. Form
 * variables join those of the query, while uploads become slices that share the body's storage.
 */
#include "devserver/http/Request.h"

#include <QByteArrayMatcher>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace parlobox::devserver {

namespace {

// Limits each multipart field on its own, and a urlencoded body as a whole. Uploaded files are not
// bound by it.
constexpr qint64 MAX_FORM_BYTES = 1 << 20;
constexpr qsizetype MAX_PART_HEAD_BYTES = 8 << 10;
constexpr int MAX_PARTS = 256;

/// The value of `name="value"` or `name=value` in a header; none when it is not there.
std::optional<QString> parameter(const QByteArray& header, const QString& name) {
    // The leading semicolon keeps `name` from matching inside `filename`. The branch reset `(?|`
    // gives the quoted and the bare value the same group number.
    const QRegularExpression pattern(";\\s*" + name + R"re(=(?|"([^"]*)"|([^;\s]*)))re",
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(header));
    return match.hasMatch() ? std::optional(match.captured(1)) : std::nullopt;
}

bool addPart(Request& request, const Blob& part) {
    // The blank line must end within the first 8 KiB, so a part without one is refused without a
    // search through all its content.
    const qsizetype headLength =
        part.view().first(std::min<qsizetype>(part.size(), MAX_PART_HEAD_BYTES)).indexOf("\r\n\r\n");
    if (headLength < 0)
        return false;
    const QByteArray head = part.sliced(0, headLength).toByteArray();
    const Blob content = part.sliced(headLength + 4, part.size() - headLength - 4);
    const QString name = parameter(head, "name").value_or(QString());
    if (const std::optional<QString> fileName = parameter(head, "filename"))
        request.files.push_back({name, *fileName, content});
    else if (content.size() <= MAX_FORM_BYTES)
        request.form.set(name, QString::fromUtf8(content.view()));
    else
        return false;
    return true;
}

// Succeeds only on reaching the closing `--boundary--`. That takes one of the 256 rounds, so at
// most 255 parts fit.
bool addParts(Request& request, const QByteArray& boundary) {
    const QByteArrayView body = request.body.view();
    const QByteArray opening = "--" + boundary;
    const QByteArrayMatcher separator("\r\n" + opening);
    qsizetype at = body.indexOf(opening);
    for (int count = 0; at >= 0 && count < MAX_PARTS; ++count) {
        const qsizetype start = at + opening.size();
        if (body.sliced(start).startsWith("--"))
            return true;
        const qsizetype end = separator.indexIn(body, start);
        if (end < 0 || !addPart(request, request.body.sliced(start, end - start)))
            return false;
        // Steps over the line break to the next boundary, which both ends this part and opens the
        // following one.
        at = end + 2;
    }
    return false;
}

} // namespace

Blob::Blob(QByteArray bytes) {
    const auto storage = std::make_shared<const QByteArray>(std::move(bytes));
    // The view must point into the shared array, which stays in place while blobs are copied.
    m_view = *storage;
    m_storage = storage;
}

bool Blob::saveAs(const QString& path) const {
    QSaveFile file(path);
    // The folder comes first because `QSaveFile` puts its temporary file there. An existing file
    // is replaced only by `commit`.
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(m_view.data(), size()) == size() && file.commit();
}

std::optional<Request> Request::parseHead(const QByteArray& head) {
    QByteArrayList lines = head.split('\n');
    const QByteArrayList words = lines.takeFirst().trimmed().split(' ');
    if (words.size() != 3 || !words[1].startsWith('/') || !words[2].startsWith("HTTP/1."))
        return std::nullopt;

    Request request;
    const QByteArray& target = words[1];
    // The query is cut off before decoding: `/a%3Fb?x=1` gives the path `/a?b` and the variable
    // `x`.
    const qsizetype pathLength = target.contains('?') ? target.indexOf('?') : target.size();
    request.method = words[0];
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(target.left(pathLength)));
    request.form = Form::parse(target.mid(pathLength + 1));
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return std::nullopt;
        request.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    const QByteArray connection = request.headers.value("connection").toLower();
    // HTTP/1.0 closes unless asked to stay open; later versions stay open unless asked to close.
    request.keepAlive = words[2] == "HTTP/1.0" ? connection == "keep-alive" : connection != "close";
    return request;
}

bool Request::setBody(Blob content) {
    body = std::move(content);
    const QByteArray type = headers.value("content-type");
    if (type.startsWith("multipart/form-data")) {
        const QString boundary = parameter(type, "boundary").value_or(QString());
        return !boundary.isEmpty() && addParts(*this, boundary.toUtf8());
    }
    if (type.startsWith("application/x-www-form-urlencoded") && body.size() <= MAX_FORM_BYTES)
        form.merge(Form::parse(body.toByteArray()));
    return true;
}

} // namespace parlobox::devserver
