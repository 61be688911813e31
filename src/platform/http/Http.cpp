#include "platform/http/Http.h"

#include "platform/http/HttpTransfer.h"

#include <QNetworkAccessManager>
#include <QUrl>

namespace parlobox {

HttpHandle::HttpHandle(HttpTransfer* transfer) : m_transfer(transfer) {}

bool HttpHandle::isRunning() const {
    return m_transfer && static_cast<HttpTransfer&>(*m_transfer).isRunning();
}

void HttpHandle::cancel() {
    if (m_transfer)
        static_cast<HttpTransfer&>(*m_transfer).cancel();
}

Http::Http(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_network(new QNetworkAccessManager(this)) {
    // This policy follows redirects to http and https only, and never from https down to http.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

Http::~Http() {
    // The transfers hold replies of the network manager, so they go first.
    qDeleteAll(findChildren<HttpTransfer*>(Qt::FindDirectChildrenOnly));
}

HttpHandle Http::send(HttpRequest request, QObject* owner, HttpHandler onDone) {
    auto* transfer = new HttpTransfer(*this, m_clock, std::move(request), std::move(onDone));
    connect(owner, &QObject::destroyed, transfer, &HttpTransfer::cancel);
    transfer->start(*m_network);
    return HttpHandle(transfer);
}

HttpHandle Http::get(const QString& url, const Form& form, QObject* owner, HttpHandler onDone) {
    return send({.url = url, .form = form}, owner, std::move(onDone));
}

HttpHandle Http::post(const QString& url, const Form& form, QObject* owner, HttpHandler onDone) {
    return send({.url = url, .method = HttpMethod::Post, .form = form}, owner, std::move(onDone));
}

bool Http::isWebAddress(const QString& url) {
    const QUrl parsed(url.trimmed());
    return parsed.isValid() && !parsed.host().isEmpty() && (parsed.scheme() == "http" || parsed.scheme() == "https");
}

QString Http::redacted(const QString& url) {
    return QUrl(url.trimmed()).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace parlobox
