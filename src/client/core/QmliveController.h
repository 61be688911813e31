#pragma once

#include "client/core/Fields.h"

#include <QHash>
#include <QLoggingCategory>
#include <QStringList>

#include <functional>

namespace parlobox {

struct QmliveModelLocator;

/// Every room message in and out, at debug level; and warnings for what the bus cannot deliver as it should.
Q_DECLARE_LOGGING_CATEGORY(lcBus)

struct EventType {
    const char* name;
};

/// The event bus and its front controller: every room message passes here, out and in. Commands run at once, and
/// a type that has no row in commandTable() is ignored.
class QmliveController {
public:
    using Command = std::function<void(const Value& event)>;

    explicit QmliveController(QmliveModelLocator& model);
    QmliveController(const QmliveController&) = delete;

    /// Puts an event on the bus. A room message is lost, without notice, unless canSend().
    void dispatch(EventType type, const HasFields auto& event) { dispatch(type, toValue(event).object()); }
    void dispatch(EventType type, const Object& fields = {});
    bool canSend() const;

    /// Sets the handler for messages that the server sends as `type`. It is given the server's object.
    void handle(EventType type, Command handler);
    /// The same for a member function; one that takes a message struct gets the server's object parsed.
    template <typename Owner, typename Message>
    void handle(EventType type, Owner* owner, void (Owner::*handler)(const Message&)) {
        if constexpr (std::same_as<Message, Value>) {
            handle(type, [owner, handler](const Value& serverObject) { (owner->*handler)(serverObject); });
        } else {
            handle(type, [type, owner, handler](const Value& serverObject) {
                if (lcBus().isWarningEnabled())
                    warnOfMissingFields(type, missingFields<Message>(serverObject));
                (owner->*handler)(parse<Message>(serverObject));
            });
        }
    }

    /// Sets the command of a local row.
    void addCommand(EventType type, Command command);

    /// What the server calls with each room message; the result is its acknowledgement.
    Value onRed5EventListener(const Value& serverObject);

    /// The rows that no feature has taken.
    QStringList unhandledTypes() const;

private:
    static void warnOfMissingFields(EventType type, const QStringList& fields);
    void sendToRoom(const Value& event);

    QmliveModelLocator& m_model;
    // Two tables, so that nothing a server sends can reach an outgoing or local command.
    QHash<QString, Command> m_commands;
    QHash<QString, Command> m_handlers;
};

} // namespace parlobox
