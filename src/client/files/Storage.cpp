/*
 * Asks the proxy whether the room can take a file and keeps the totals that come back. A room
 * without an account skips the request, and the caller's continuation runs at once; otherwise the
 * reply updates the figures and then picks one of the two callbacks.
 */
#include "client/files/Storage.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"

#include <cmath>

namespace parlobox {

namespace {

// Halves go up: 1.996 becomes 199.6, then 200.1, is floored to 200 and gives 2.
double twoDecimals(double value) {
    return std::floor(value * 100 + 0.5) / 100;
}

} // namespace

double megabytes(qint64 bytes) {
    return twoDecimals(double(bytes) / (1024.0 * 1024.0));
}

bool Storage::isAccounted() const {
    return m_core.model.roomInfo.checkDirSizeFlag == 1;
}

void Storage::checkDirSize(std::function<void()> then, double fileSize, bool message, std::function<void()> otherwise) {
    if (!isAccounted()) {
        if (then)
            then();
        return;
    }
    if (!m_core.model.live.currentRoom())
        return;
    const Form params{{"roomID", m_core.model.room().id()}, {"fileSize", numberToText(fileSize)}};
    m_core.proxy.call({.action = "checkDirSize", .params = params}, m_core.stay.scope(),
                      [this, then = std::move(then), message, otherwise](const ProxyReply& reply) {
                          // Without an answer the figures of the previous reply stay.
                          if (!reply.answered()) {
                              if (otherwise)
                                  otherwise();
                              return;
                          }
                          // Stored before either callback runs, and on a refusal too, so that the
                          // callbacks and the window see the totals behind the decision.
                          totalStorageSize = twoDecimals(toNumber(reply.root.text("totalStorageSize")));
                          usedStorageSize = twoDecimals(toNumber(reply.root.text("usedStorageSize")));
                          storageCycle = toNumber(reply.root.text("storageCycle"));
                          if (reply.succeeded() && then)
                              then();
                          if (reply.succeeded())
                              return;
                          if (message)
                              emit m_core.notices.toast(reply.resultInfo());
                          if (otherwise)
                              otherwise();
                      });
}

} // namespace parlobox
