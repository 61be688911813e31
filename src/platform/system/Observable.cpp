/*
 * Finds dependencies by running code: while an observer's read function runs, a thread-local
 * points at it, and every Subject read meanwhile adds it to its list. A change runs the listed
 * observers, and each run drops the old subscriptions and collects new ones, so they follow the
 * branches last taken. Subjects own their observers, but observers hold the lists weakly, so the
 * two form no cycle.
 */
#include "platform/system/Observable.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace parlobox::detail {

using Observers = std::vector<std::shared_ptr<Observer>>;

class Observer : public std::enable_shared_from_this<Observer> {
public:
    Observer(std::function<void()> read, std::function<void()> react)
        : m_read(std::move(read)), m_react(std::move(react)) {}

    /// The observer whose reads are being recorded on this thread, if any.
    static inline thread_local Observer* reading = nullptr;

    void run() {
        // An effect that writes what it reads must not call itself.
        if (m_stopped || m_isReading)
            return;
        const auto keepAlive = shared_from_this();
        unsubscribe();
        {
            const QScopedValueRollback tracking(reading, this);
            const QScopedValueRollback busy(m_isReading, true);
            m_read();
        }
        if (m_react && !m_stopped) {
            // A change made inside another observer's read runs this reaction on the same thread,
            // and its reads must not be credited to that observer.
            const QScopedValueRollback<Observer*> untracked(reading, nullptr);
            m_react();
        }
    }

    // Unsubscribing is not enough: notify() may still hold this observer in its copy of the list,
    // and the flag makes run() do nothing then.
    void stop() {
        m_stopped = true;
        unsubscribe();
    }

    void subscribe(const Subject& subject) {
        if (m_stopped)
            return;
        if (!subject.m_observers)
            subject.m_observers = std::make_shared<Observers>();
        // A value read twice in one run is listed once, or one change would run the observer
        // twice.
        if (std::ranges::any_of(m_subjects, [&](const auto& known) { return known.lock() == subject.m_observers; }))
            return;
        subject.m_observers->push_back(shared_from_this());
        m_subjects.push_back(subject.m_observers);
    }

private:
    void unsubscribe() {
        for (const auto& subject : std::exchange(m_subjects, {}))
            if (const auto observers = subject.lock())
                std::erase_if(*observers, [this](const auto& observer) { return observer.get() == this; });
    }

    std::function<void()> m_read;
    std::function<void()> m_react;
    std::vector<std::weak_ptr<Observers>> m_subjects;
    bool m_isReading = false;
    bool m_stopped = false;
};

void Subject::noteRead() const {
    if (Observer::reading)
        Observer::reading->subscribe(*this);
}

void Subject::notify() const {
    if (!m_observers)
        return;
    // A copy, because observers resubscribe as they run and may even destroy this subject.
    for (const auto& observer : Observers(*m_observers))
        observer->run();
}

void watch(QObject* owner, std::function<void()> read, std::function<void()> react) {
    const auto observer = std::make_shared<Observer>(std::move(read), std::move(react));
    QObject::connect(owner, &QObject::destroyed, [observer] { observer->stop(); });
    observer->run();
}

} // namespace parlobox::detail
