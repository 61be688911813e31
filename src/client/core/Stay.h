#pragma once

#include <QObject>

#include <memory>

namespace parlobox {

/// One stay in a room, from the entry to the final leave. Reconnecting does not end it.
class Stay : public QObject {
    Q_OBJECT

public:
    /// The owner for delayed calls and requests that must not outlive the stay.
    QObject* scope() const { return m_scope.get(); }

    /// Called by the session, on every path out of a room.
    void end() {
        m_scope = std::make_unique<QObject>();
        emit ended();
    }

signals:
    /// Each feature stops what it runs, closes its windows and forgets the room.
    void ended();
    /// The connections were closed on purpose; streams and shared objects on them are gone.
    void disconnected();
    /// Asks the session to put the user out of the room and to show him why.
    void expel(const QString& reason);

private:
    std::unique_ptr<QObject> m_scope = std::make_unique<QObject>();
};

} // namespace parlobox
