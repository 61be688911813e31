#include "client/core/Links.h"

#include "client/core/Notices.h"
#include "client/core/QmliveModelLocator.h"

namespace parlobox {

namespace {

bool hasScheme(const QString& address, const QStringList& schemes) {
    const QUrl url(address);
    return url.isValid() && !url.host().isEmpty() && schemes.contains(url.scheme());
}

} // namespace

bool isWebAddress(const QString& address) {
    return hasScheme(address, {"http", "https"});
}

bool isMediaAddress(const QString& address) {
    return hasScheme(address, {"http", "https", "rtmp", "rtmpt"});
}

void Links::openUrl(const QString& url) const {
    if (isWebAddress(url))
        emit m_notices.openInBrowser(QUrl(url));
}

void Links::downloadUrl(const QString& url, const QString& fileName) const {
    if (m_model.currentPlatform != PLATFORM_SAVE_DIALOG)
        openUrl(url);
    else if (isWebAddress(url))
        emit m_notices.downloadFile(QUrl(url), fileName);
}

} // namespace parlobox
