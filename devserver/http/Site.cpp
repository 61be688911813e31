#include "devserver/http/Site.h"

#include <QUrl>

namespace parlobox::devserver {

namespace {

/// A host and perhaps a port, and nothing else.
bool isBareAuthority(const QUrl& url) {
    return url.isValid() && url.userInfo().isEmpty() && url.path().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

bool isLoopbackName(const QString& host) {
    return host == u"localhost" || QHostAddress(host).isLoopback();
}

} // namespace

bool isLoopbackAuthority(const QUrl& url, const QList<quint16>& ports) {
    return isBareAuthority(url) && ports.contains(url.port(80)) && isLoopbackName(url.host());
}

// A browser names the page that makes a request in Origin, whenever the request may change something or reads
// across sites, and says in Sec-Fetch-Site whether the page is of another site, also for a picture or a link that
// carries no Origin. Clients that are no browser send neither. A page whose own name was made to lead here is of its
// own origin for the browser, so the Host's name is checked as well: on loopback always, and from afar where a browser
// sent the request, since only browsers run such pages. Its port is not, so that a port forwarded to this one serves
// too, and a page that came through it is of the origin that the request names.
bool Site::admits(const Request& request) const {
    const bool isFromLoopback = request.peer.isLoopback();
    const auto header = [&](const char* name) { return QString::fromLatin1(request.headers.value(name)); };
    const QUrl target("http://" + header("host"), QUrl::StrictMode);
    const bool hasTarget = request.headers.contains("host") && isBareAuthority(target);
    const QByteArray fetchSite = request.headers.value("sec-fetch-site").trimmed().toLower();
    // A page that the user opens himself is none of another site's doing.
    const bool isFromAPage = request.headers.contains("origin") || (!fetchSite.isEmpty() && fetchSite != "none");
    if ((isFromLoopback || isFromAPage) && (!hasTarget || !isHostHere(target.host(), isFromLoopback)))
        return false;
    if (request.headers.contains("origin")) {
        const QUrl origin(header("origin"), QUrl::StrictMode);
        const bool isTarget = hasTarget && origin.host() == target.host() && origin.port(80) == target.port(80);
        if (origin.scheme() != u"http" || !isBareAuthority(origin) ||
            !(isTarget || isOwnAuthority(origin, isFromLoopback)))
            return false;
    }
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

bool Site::isOwnAuthority(const QUrl& url, bool isFromLoopback) const {
    return isBareAuthority(url) && ports.contains(url.port(80)) && isOwnName(url.host(), isFromLoopback);
}

// From loopback, a loopback name leads to this machine, whose port is this server's.
bool Site::isOwnName(const QString& name, bool isFromLoopback) const {
    return (isFromLoopback && isLoopbackName(name)) || name == QUrl("http://" + host).host();
}

// From afar, an address leads where it says, so no other site's page was served under it from here.
bool Site::isHostHere(const QString& name, bool isFromLoopback) const {
    return isOwnName(name, isFromLoopback) || (!isFromLoopback && !QHostAddress(name).isNull());
}

} // namespace parlobox::devserver
