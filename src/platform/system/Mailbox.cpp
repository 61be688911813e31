/*
 * Queues closures under a mutex and wakes the mailbox's thread through an eventfd, whose notifier
 * runs them there in posting order.
 */
#include "platform/system/Mailbox.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <utility>

namespace parlobox {

Mailbox::Mailbox() : m_bell(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_notifier(m_bell, QSocketNotifier::Read) {
    QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] { deliver(); });
}

Mailbox::~Mailbox() {
    m_notifier.setEnabled(false);
    close(m_bell);
}

void Mailbox::post(std::weak_ptr<const void> receiver, std::function<void()> action) {
    const std::lock_guard lock(m_mutex);
    if (m_letters.empty())
        eventfd_write(m_bell, 1);
    m_letters.push_back({std::move(receiver), std::move(action)});
}

void Mailbox::deliver() {
    std::unique_lock lock(m_mutex);
    // Reset under the same lock that empties the queue, so the next post finds it empty and rings
    // again.
    eventfd_t rings = 0;
    eventfd_read(m_bell, &rings);
    const auto letters = std::exchange(m_letters, {});
    // Actions run unlocked, because one that posts would otherwise deadlock.
    lock.unlock();

    for (const Letter& letter : letters) {
        if (!letter.receiver.expired())
            letter.action();
    }
}

} // namespace parlobox
