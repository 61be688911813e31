#include "platform/http/HttpTransfer.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

namespace parlobox {

namespace {

Q_LOGGING_CATEGORY(lcHttp, "parlobox.http", QtInfoMsg)

bool isUpload(const HttpRequest& request) {
    return request.upload || request.body;
}

QNetworkRequest makeRequest(const QString& address, const Form& query, const QByteArray& contentType = {}) {
    QUrl url(address.trimmed());
    if (!query.isEmpty()) {
        const QString given = url.query(QUrl::FullyEncoded);
        url.setQuery((given.isEmpty() ? given : given + '&') + QString::fromLatin1(query.encode()), QUrl::StrictMode);
    }
    QNetworkRequest request(url);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return request;
}

/// Quotes a name for a part's header, as browsers do.
QByteArray quoted(const QString& name) {
    return '"' + name.toUtf8().replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A") + '"';
}

QHttpMultiPart* makeMultipart(const Form& form, const HttpUpload& upload, QFile* file) {
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType, file);
    for (const auto& [name, value] : form) {
        QHttpPart field;
        field.setRawHeader("Content-Disposition", "form-data; name=" + quoted(name));
        field.setBody(value.toUtf8());
        multipart->append(field);
    }
    const QString fileName = upload.fileName.isEmpty() ? QFileInfo(upload.path).fileName() : upload.fileName;
    QHttpPart content;
    content.setRawHeader("Content-Disposition",
                         "form-data; name=" + quoted(upload.fieldName) + "; filename=" + quoted(fileName));
    content.setRawHeader("Content-Type", upload.contentType);
    content.setBodyDevice(file);
    multipart->append(content);
    return multipart;
}

/// Null when the file cannot be read.
QNetworkReply* sendFile(QNetworkAccessManager& network, const HttpRequest& request) {
    const HttpUpload& upload = *request.upload;
    auto file = std::make_unique<QFile>(upload.path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    QNetworkReply* reply =
        upload.encoding == HttpUpload::Encoding::Raw
            ? network.post(makeRequest(request.url, request.form, upload.contentType), file.get())
            : network.post(makeRequest(request.url, {}), makeMultipart(request.form, upload, file.get()));
    file.release()->setParent(reply);
    return reply;
}

QNetworkReply* sendRequest(QNetworkAccessManager& network, const HttpRequest& request) {
    if (request.upload)
        return sendFile(network, request);
    if (request.body)
        return network.post(makeRequest(request.url, request.form, "application/octet-stream"), *request.body);
    if (request.method == HttpMethod::Post)
        return network.post(makeRequest(request.url, {}, "application/x-www-form-urlencoded"), request.form.encode());
    return network.get(makeRequest(request.url, request.form));
}

/// Qt's own text quotes the whole address, and with it the passwords in the query.
QString describeFailure(QNetworkReply::NetworkError error, int status) {
    if (status >= 400)
        return QString("HTTP %1").arg(status);
    return QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
}

} // namespace

HttpTransfer::HttpTransfer(Http& http, Clock& clock, HttpRequest request, HttpHandler onDone)
    : QObject(&http),
      m_request(std::move(request)),
      m_onDone(std::move(onDone)),
      m_inFlight(http.holdInFlight()),
      m_clock(clock),
      m_stall(clock),
      m_lastProgress(clock.elapsed()) {}

HttpTransfer::~HttpTransfer() {
    dropReply();
}

void HttpTransfer::start(QNetworkAccessManager& network) {
    if (const QString error = open(network); !error.isEmpty()) {
        QMetaObject::invokeMethod(this, [this, error] { finish(error); }, Qt::QueuedConnection);
        return;
    }
    connect(m_reply, &QNetworkReply::uploadProgress, this, &HttpTransfer::onSent);
    // Not downloadProgress: Qt withholds that when the bytes come soon after its last report.
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpTransfer::onReceived);
    connect(m_reply, &QNetworkReply::finished, this, &HttpTransfer::onFinished);
    watchForStall();
}

QString HttpTransfer::open(QNetworkAccessManager& network) {
    if (!Http::isWebAddress(m_request.url))
        return "not an http or https address";
    if (!m_request.saveTo.isEmpty()) {
        m_file = std::make_unique<QSaveFile>(m_request.saveTo);
        if (!m_file->open(QIODevice::WriteOnly))
            return m_file->errorString();
    }
    m_reply = sendRequest(network, m_request);
    return m_reply ? QString() : "the file cannot be read";
}

void HttpTransfer::cancel() {
    m_inFlight.reset();
    m_stall.stop();
    m_file.reset();
    dropReply();
    deleteLater();
}

void HttpTransfer::watchForStall() {
    const Milliseconds left = m_lastProgress + Http::STALL_LIMIT - m_clock.elapsed();
    if (left <= 0ms)
        finish("the transfer has stalled");
    else
        m_stall.startOnce(left, [this] { watchForStall(); });
}

void HttpTransfer::onSent(qint64 done, qint64 total) {
    m_lastProgress = m_clock.elapsed();
    // Qt ends an upload with a report of 0 out of 0.
    if (m_request.onProgress && isUpload(m_request) && total != 0)
        m_request.onProgress(done, total);
}

void HttpTransfer::onReceived() {
    m_lastProgress = m_clock.elapsed();
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (const QString error = takeBytes(); !error.isEmpty())
        finish(error);
    else if (m_request.onProgress && !isUpload(m_request))
        m_request.onProgress(m_received, length.isValid() ? length.toLongLong() : -1);
}

QString HttpTransfer::takeBytes() {
    const QByteArray bytes = m_reply->isOpen() ? m_reply->readAll() : QByteArray();
    m_received += bytes.size();
    if (m_request.onData && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2) {
        const QVariant total = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return m_request.onData(bytes, total.isValid() ? total.toLongLong() : -1);
    }
    if (m_file)
        return m_file->write(bytes) == bytes.size() ? QString() : m_file->errorString();
    if (m_received > m_request.maxBytes)
        return "the reply is too large";
    m_result.body += bytes;
    return {};
}

void HttpTransfer::onFinished() {
    m_result.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString error = takeBytes();
    if (m_reply->error() != QNetworkReply::NoError)
        error = describeFailure(m_reply->error(), m_result.status);
    if (error.isEmpty() && m_file && !m_file->commit())
        error = m_file->errorString();
    finish(error);
}

void HttpTransfer::finish(const QString& error) {
    if (!isRunning())
        return;
    if (!error.isEmpty())
        qCInfo(lcHttp).noquote() << Http::redacted(m_request.url) << "failed:" << error;
    m_result.ok = error.isEmpty();
    m_result.error = error;

    // The handler may destroy Http, and this transfer with it.
    const HttpHandler onDone = std::move(m_onDone);
    const HttpReply result = std::move(m_result);
    cancel();
    if (onDone)
        onDone(result);
}

void HttpTransfer::dropReply() {
    QNetworkReply* reply = std::exchange(m_reply, nullptr);
    if (!reply)
        return;
    reply->disconnect(this);
    // Deferred, because this may run inside one of the reply's own signals.
    QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
    reply->deleteLater();
}

} // namespace parlobox
