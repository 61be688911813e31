/*
 * Checks addresses and then asks for them to be opened or downloaded by emitting signals on
 * Notices. An address that fails the check is dropped silently, and forwardURL relies on openUrl
 * for that check.
 */
#include "client/core/Links.h"

#include "client/core/Notices.h"
#include "client/core/QmliveModelLocator.h"
#include "platform/http/Http.h"

namespace parlobox {

bool isMediaAddress(const QString& address) {
    const QUrl url(address);
    const bool isStream = url.scheme() == u"rtmp" || url.scheme() == u"rtmpt";
    return Http::isWebAddress(address) || (isStream && url.isValid() && !url.host().isEmpty());
}

void Links::openUrl(const QString& url) const {
    if (Http::isWebAddress(url))
        emit m_notices.openInBrowser(QUrl(url));
}

void Links::forwardURL(const QString& url, const QString& data) const {
    if (data.isEmpty()) {
        openUrl(url);
        return;
    }
    // A "?" in the very first place starts no query.
    const bool hasQuery = url.indexOf('?', 1) > 0;
    // With data "y=2", an address ending in "page" gets "?y=2", and one ending in "page?x=1" gets
    // "&y=2".
    openUrl(url + (hasQuery ? '&' : '?') + data);
}

void Links::downloadUrl(const QString& url, const QString& fileName) const {
    // Where there is no save dialog the browser takes over, and fileName goes unused.
    if (m_model.currentPlatform != PLATFORM_SAVE_DIALOG)
        openUrl(url);
    else if (Http::isWebAddress(url))
        emit m_notices.downloadFile(QUrl(url), fileName);
}

} // namespace parlobox
