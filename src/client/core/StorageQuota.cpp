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
    const double value = std::trunc(root.number(name) * 100) / 100;
    return std::isfinite(value) ? value : 0;
}

} // namespace

void StorageQuota::checkDirSize(QObject* owner, std::function<void()> allowed, double fileSize, bool alertFlag) {
    if (m_model.roomInfo.checkDirSizeFlag != 1) {
        if (allowed)
            allowed();
        return;
    }
    if (!m_model.live.currentRoom())
        return;
    const Form params{{"roomID", m_model.room().id()}, {"fileSize", numberToText(fileSize)}};
    m_proxy.call({"checkDirSize", params}, owner, [this, allowed, alertFlag](const ProxyReply& reply) {
        if (!reply.answered())
            return;
        totalStorageSize = megabytes(reply.root, "totalStorageSize");
        usedStorageSize = megabytes(reply.root, "usedStorageSize");
        const double cycle = reply.root.number("storageCycle");
        storageCycle = std::isfinite(cycle) ? cycle : 0;
        if (reply.succeeded() && allowed)
            allowed();
        else if (!reply.succeeded() && alertFlag)
            emit m_notices.toast(reply.resultInfo());
    });
}

} // namespace parlobox
