#pragma once

#include "platform/http/Form.h"
#include "platform/system/Clock.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace parlobox {

enum class HttpMethod { Get, Post };

/// A file that is sent straight from the disk, always by POST.
struct HttpUpload {
    enum class Encoding {
        Raw,      ///< The file is the body; the form goes into the address.
        Multipart ///< The form's fields, then the file.
    };

    QString path;
    Encoding encoding = Encoding::Multipart;
    QString fieldName = "Filedata";
    /// The name given to the server; the file's own when empty.
    QString fileName;
    QByteArray contentType = "application/octet-stream";
};

struct HttpRequest {
    static constexpr qint64 DEFAULT_MAX_BYTES = 32 << 20;

    QString url;
    HttpMethod method = HttpMethod::Get;
    Form form;
    /// A ready-made body, sent by POST; the form then goes into the address.
    std::optional<QByteArray> body;
    std::optional<HttpUpload> upload;
    /// Where the reply is written in place of HttpReply::body. The file appears only when it is complete.
    QString saveTo;
    /// The longest reply that is kept in memory; a longer one is a failure.
    qint64 maxBytes = DEFAULT_MAX_BYTES;
    /// Bytes sent for a request with an upload or a body, otherwise bytes received. `total` is -1 while unknown.
    std::function<void(qint64 done, qint64 total)> onProgress;
    /// Takes a successful reply piece by piece, in place of HttpReply::body. Returns why it cannot, or nothing.
    std::function<QString(const QByteArray& bytes, qint64 total)> onData;
};

struct HttpReply {
    /// False for a transport failure or an error status.
    bool ok = false;
    /// 0 when no server answered.
    int status = 0;
    QByteArray body;
    /// Why it failed. It holds no query string, so it can be shown and logged.
    QString error;

    QString text() const { return QString::fromUtf8(body); }
};

using HttpHandler = std::function<void(const HttpReply&)>;

class HttpTransfer;

/// Refers to a request under way. Dropping it leaves the request running.
class HttpHandle {
public:
    HttpHandle() = default;
    explicit HttpHandle(HttpTransfer* transfer);

    bool isRunning() const;
    /// Ends the request; none of its handlers runs afterwards.
    void cancel();

private:
    QPointer<QObject> m_transfer;
};

/// One client's HTTP requests. Only http and https are spoken, after a redirect too, and certificates are verified.
class Http : public QObject {
public:
    /// A transfer in which no byte moves for this long has failed.
    static constexpr Milliseconds STALL_LIMIT = 60s;

    explicit Http(Clock& clock, QObject* parent = nullptr);
    ~Http() override;

    /// `onDone` may be empty. It runs once, never before this call returns, and not at all once `owner` is gone:
    /// the request dies with its owner.
    HttpHandle send(HttpRequest request, QObject* owner, HttpHandler onDone = {});
    HttpHandle get(const QString& url, const Form& form, QObject* owner, HttpHandler onDone = {});
    HttpHandle post(const QString& url, const Form& form, QObject* owner, HttpHandler onDone = {});

    int requestsInFlight() const { return static_cast<int>(m_inFlight.use_count()) - 1; }
    /// Counts as a request in flight while it is held: for work on a reply that goes on after the transfer.
    std::shared_ptr<const void> holdInFlight() const { return m_inFlight; }

    /// True for an http or https address with a host.
    static bool isWebAddress(const QString& url);
    /// The address without its query and credentials, for logs.
    static QString redacted(const QString& url);

private:
    Clock& m_clock;
    QNetworkAccessManager* m_network;
    const std::shared_ptr<const void> m_inFlight = std::make_shared<char>();
};

} // namespace parlobox
