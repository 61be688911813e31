#pragma once

#include "devserver/http/Request.h"

#include <QList>
#include <QString>

#include <functional>

class QUrl;

namespace parlobox::devserver {

/// True for "localhost" or a loopback address, with one of the ports; nothing else may be in the authority.
bool isLoopbackAuthority(const QUrl& url, const QList<quint16>& ports);

/// The names under which browsers reach this server, which tell its own pages from those of other sites.
struct Site {
    /// As the addresses that the server hands out name it.
    QString host;
    QList<quint16> ports;
    /// Pages that change nothing, which any site may link to: a browser opens one from a link or a redirect as a page
    /// of its own, never inside another's.
    std::function<bool(const QString& path)> isPage;

    /// False for what a browser marks as sent by another site's page: an `Origin` that is neither this server's nor
    /// that of the address that the request was sent to, a request that it calls cross-site or same-site (but for the
    /// opening of a page), and a `Host` that names another, as a name made to lead here would: from loopback any such
    /// `Host`, from afar one that a browser sent, unless it is an address.
    bool admits(const Request& request) const;

private:
    bool isOwnAuthority(const QUrl& url, bool isFromLoopback) const;
    bool isOwnName(const QString& name, bool isFromLoopback) const;
    /// For the name in a request's Host, which may also be an address beyond loopback.
    bool isHostHere(const QString& name, bool isFromLoopback) const;
    bool isOpeningOfAPage(const Request& request) const;
};

} // namespace parlobox::devserver
