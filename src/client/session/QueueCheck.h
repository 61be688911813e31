#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace parlobox {

struct Core;

/// Asks the service whether the chat server has room for one more connection.
class QueueCheck {
public:
    explicit QueueCheck(Core& core) : m_core(core) {}

    /// Asks once; only a pass is reported.
    void ask(std::function<void()> onPass);
    /// Asks until the check passes. A request that fails is repeated once for each entry; then the user is told.
    void askUntilPassed(std::function<void()> onPass);
    /// Drops the requests and retries under way, and forgets the failures.
    void reset();

    static bool passes(const QString& reply);

private:
    void request(std::function<void()> onPass, std::function<void()> onRefusal, std::function<void()> onFailure);
    void handleFailure(const std::function<void()>& retry);

    Core& m_core;
    std::unique_ptr<QObject> m_pending = std::make_unique<QObject>();
    int m_failures = 0;
};

} // namespace parlobox
