/*
 * Sends the queue question over HTTP and sorts the reply into pass, refusal or failure, with one
 * callback for each. Requests and timers hang on m_pending, so replacing that object drops them
 * together. The failure count lives beside it and returns to zero only in reset().
 */
#include "client/session/QueueCheck.h"

#include "client/core/Core.h"

namespace parlobox {

void QueueCheck::ask(std::function<void()> onPass) {
    request(std::move(onPass), [] {}, [] {});
}

void QueueCheck::askUntilPassed(std::function<void()> onPass) {
    // The retry keeps its own copy of onPass, since the original is moved into the request below.
    const auto retry = [this, onPass] { askUntilPassed(onPass); };
    const auto wait = [this, retry] {
        // The video connections have closed the tip line, and the user would otherwise wait without a word.
        emit m_core.notices.showTips(m_core.lang.getString("Public_ConnectingInteractiveServer"), false);
        // A refusal means the server is full, so it is asked again every 30 seconds without limit
        // and without counting as a failure.
        m_core.clock.after(30s, m_pending.get(), retry);
    };
    request(std::move(onPass), wait, [this, retry] { handleFailure(retry); });
}

void QueueCheck::reset() {
    m_pending = std::make_unique<QObject>();
    m_failures = 0;
}

bool QueueCheck::passes(const QString& reply) {
    // The reply holds numbers parted by bars, and both limits are exclusive: "7|799" passes, "8|0"
    // and "0|800" do not.
    const auto number = [&](int index) { return toInt(toNumber(reply.section('|', index, index))); };
    return number(0) < 8 && number(1) < 800;
}

void QueueCheck::request(std::function<void()> onPass, std::function<void()> onRefusal,
                         std::function<void()> onFailure) {
    auto onDone = [onPass = std::move(onPass), onRefusal = std::move(onRefusal),
                   onFailure = std::move(onFailure)](const HttpReply& reply) {
        if (!reply.ok)
            onFailure();
        else if (passes(reply.text()))
            onPass();
        else
            onRefusal();
    };
    m_core.proxy.httpLoader(m_core.model.roomInfo.httpServlet, {{"action", "queueCnt"}}, m_pending.get(),
                            std::move(onDone), HttpMethod::Get, true);
}

void QueueCheck::handleFailure(const std::function<void()>& retry) {
    const QString subject = m_core.lang.getString("Public_ConnectingInteractiveServer");
    emit m_core.notices.showTips(subject, false);
    // The first failure is retried after 3 seconds; a later one, even after refusals in between,
    // shows the message and ends the asking.
    if (m_failures++ == 0)
        m_core.clock.after(3s, m_pending.get(), retry);
    else
        emit m_core.notices.tipsMessage(subject, m_core.lang.getString("Public_CheckChatPort"));
}

} // namespace parlobox
