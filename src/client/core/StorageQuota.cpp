/*
 * Asks the server whether a room has space for a file, and passes the answer on through one of two
 * callbacks. A room without an account skips the request and gets its approval before
 * checkDirSize() returns. Otherwise the reply first renews the three observable figures, then
 * picks the callback.
 */
#include "client/core/StorageQuota.h"

#include "client/core/Notices.h"
#include "client/core/ProxyApi.h"
#include "client/core/QmliveModelLocator.h"
#include "platform/amf/Numbers.h"

#include <cmath>

namespace parlobox {

namespace {

/// Megabytes to two decimals, cut rather than rounded; what cannot be read is 0.
double megabytes(const XmlElement& root, const QString& name) {
    // For example, 12.349 becomes 1234.9, is cut to 1234 and gives 12.34. NaN passes through trunc
    // and is caught below.
    const double value = std::trunc(root.number(name) * 100) / 100;
    return std::isfinite(value) ? value : 0;
}

} // namespace

bool StorageQuota::isAccounted() const {
    return m_model.roomInfo.checkDirSizeFlag == 1;
}

void StorageQuota::checkDirSize(QObject* owner, const std::function<void()>& allowed, double fileSize, bool alertFlag,
                                const std::function<void()>& refused) {
    if (!isAccounted()) {
        if (allowed)
            allowed();
        return;
    }
    // Outside a room neither callback runs, so a caller must not wait for one.
    if (!m_model.live.currentRoom())
        return;
    const Form params{{"roomID", m_model.room().id()}, {"fileSize", numberToText(fileSize)}};
    m_proxy.call({"checkDirSize", params}, owner, [this, allowed, alertFlag, refused](const ProxyReply& reply) {
        if (!reply.answered()) {
            if (refused)
                refused();
            return;
        }
        // The figures are stored before the verdict is looked at, so a refusal renews them too and
        // the callbacks already see the new values.
        totalStorageSize = megabytes(reply.root, "totalStorageSize");
        usedStorageSize = megabytes(reply.root, "usedStorageSize");
        const double cycle = reply.root.number("storageCycle");
        storageCycle = std::isfinite(cycle) ? cycle : 0;
        if (reply.succeeded()) {
            if (allowed)
                allowed();
            return;
        }
        if (alertFlag)
            emit m_notices.toast(reply.resultInfo());
        if (refused)
            refused();
    });
}

} // namespace parlobox
