#include "devserver/http/Site.h"

#include <QUrl>

namespace parlobox::devserver {

namespace {

/// A host and one of the ports, and nothing else.
bool isAuthorityWith(const QUrl& url, const QList<quint16>& ports) {
    return url.isValid() && url.userInfo().isEmpty() && url.path().isEmpty() && !url.hasQuery() && !url.hasFragment() &&
           ports.contains(url.port(80));
}

bool isLoopbackName(const QString& host) {
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

} // namespace

bool isLoopbackAuthority(const QUrl& url, const QList<quint16>& ports) {
    return isAuthorityWith(url, ports) && isLoopbackName(url.host());
}

// A browser names the page that makes a request in Origin, whenever the request may change something or reads
// across sites, and says in Sec-Fetch-Site whether the page is of another site, also for a picture or a link that
// carries no Origin. Clients that are no browser send neither. On loopback the Host is checked as well, since a page
// whose own name was made to lead here is of its own origin for the browser.
bool Site::admits(const Request& request) const {
    const bool isFromLoopback = request.peer.isLoopback();
    const auto header = [&](const char* name) { return QString::fromLatin1(request.headers.value(name)); };
    if (isFromLoopback && (!request.headers.contains("host") ||
                           !isOwnAuthority(QUrl("http://" + header("host"), QUrl::StrictMode), true)))
        return false;
    if (request.headers.contains("origin")) {
        const QUrl origin(header("origin"), QUrl::StrictMode);
        if (origin.scheme() != u"http" || !isOwnAuthority(origin, isFromLoopback))
            return false;
    }
    const QByteArray fetchSite = request.headers.value("sec-fetch-site").trimmed().toLower();
    if (fetchSite != "cross-site" && fetchSite != "same-site")
        return true;
    return isOpeningOfAPage(request);
}

// A link from anywhere may lead to a page, as on the whole web, and a sign-in elsewhere may lead back; the page is
// then the whole window, where no other site's page can act through it.
bool Site::isOpeningOfAPage(const Request& request) const {
    const bool isRead = request.method == "GET" || request.method == "HEAD";
    return isRead && request.headers.value("sec-fetch-mode") == "navigate" &&
           request.headers.value("sec-fetch-dest") == "document" && isPage && isPage(request.path);
}

// From loopback, any loopback name is this server's, since nothing else listens on its port there.
bool Site::isOwnAuthority(const QUrl& url, bool isFromLoopback) const {
    if (!isAuthorityWith(url, ports))
        return false;
    return (isFromLoopback && isLoopbackName(url.host())) || url.host() == QUrl("http://" + host).host();
}

} // namespace parlobox::devserver
