#include "client/core/QmliveController.h"

#include "client/core/CommandTable.h"
#include "client/core/QmliveModelLocator.h"
#include "client/core/StringUtil.h"
#include "platform/net/NetConnection.h"
#include "platform/system/Stats.h"

namespace parlobox {

namespace {

QString handlerType(const QString& red5Type) {
    return replaceFirst(red5Type, "Event", "HandlerEvent");
}

/// Other participants receive the user records of a room message, so they must not hold the own password.
Value withoutPasswords(const Value& value) {
    if (value.isList()) {
        List items;
        for (const Value& item : value.items())
            items.push_back(withoutPasswords(item));
        return items;
    }
    if (!value.isObject())
        return value;
    Object members;
    for (const auto& [key, member] : value.object())
        members.append(key, key == u"password" ? Value("") : withoutPasswords(member));
    return members;
}

void fillRow(QHash<QString, QmliveController::Command>& table, const QString& type, QmliveController::Command command) {
    Q_ASSERT_X(table.contains(type) && !table[type], qPrintable(type), "is no free row of the command table");
    table[type] = std::move(command);
}

} // namespace

QmliveController::QmliveController(QmliveModelLocator& model) : m_model(model) {
    using enum CommandRow::Direction;
    for (const CommandRow& row : commandTable()) {
        for (const char* type : row.types) {
            if (row.direction == Out || row.direction == Both)
                m_commands.insert(type, [this](const Value& event) { sendToRoom(event); });
            if (row.direction == In || row.direction == Both)
                m_handlers.insert(handlerType(type), {});
            if (row.direction == Local)
                m_commands.insert(type, {});
        }
    }
}

void QmliveController::dispatch(EventType type, const Object& fields) {
    if (const Command command = m_commands.value(type.name))
        command(Object(fields).set("red5Type", type.name));
}

bool QmliveController::canSend() const {
    const NetConnection* chat = m_model.connections.red5NetConnection;
    return chat && chat->connected();
}

void QmliveController::handle(EventType type, Command handler) {
    fillRow(m_handlers, handlerType(type.name), std::move(handler));
}

void QmliveController::addCommand(EventType type, Command command) {
    fillRow(m_commands, type.name, std::move(command));
}

Value QmliveController::onRed5EventListener(const Value& serverObject) {
    const QString red5Type = serverObject["red5Type"].toString();
    if (const Command handler = m_handlers.value(handlerType(red5Type))) {
        handler(serverObject);
        // Only known types, so that no text of the server's reaches the line.
        stats::note("handled", red5Type);
    }

    Object reply;
    if (red5Type == u"messageEvent" && !serverObject["message"].isAbsent())
        reply.set("messageSID", serverObject["message"]["messageSID"]);
    return reply;
}

QStringList QmliveController::unhandledTypes() const {
    QStringList types;
    for (const auto* table : {&m_commands, &m_handlers})
        for (auto row = table->begin(); row != table->end(); ++row)
            if (!row.value())
                types.append(row.key());
    types.sort();
    return types;
}

void QmliveController::sendToRoom(const Value& event) {
    if (!canSend())
        return;
    // The server answers a chat message, so that call needs a transaction, though the answer is of no use.
    const QString type = event["red5Type"].toString();
    Responder responder;
    if (type == u"messageEvent" || type == u"deleteMessageEvent")
        responder.result = [](const Value&) {};
    m_model.connections.red5NetConnection->call(m_model.deployment.red5Method, {withoutPasswords(event)}, responder);
}

} // namespace parlobox
