#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace parlobox {

/// Carries work from any thread to the thread that made the mailbox. Unlike a queued signal it is safe against a
/// receiver that is being destroyed, and the thread sanitizer can see its locking.
class Mailbox {
public:
    /// Held by a receiver; its letters are thrown away once it lets go.
    using Ticket = std::shared_ptr<const void>;
    static Ticket makeTicket() { return std::make_shared<char>(); }

    Mailbox();
    ~Mailbox();

    void post(std::weak_ptr<const void> receiver, std::function<void()> action);

private:
    struct Letter {
        std::weak_ptr<const void> receiver;
        std::function<void()> action;
    };

    void deliver();

    int m_bell;
    QSocketNotifier m_notifier;
    std::mutex m_mutex;
    std::vector<Letter> m_letters;
};

} // namespace parlobox
