#include "client/core/QmliveController.h"

#include "client/core/CommandTable.h"
#include "client/core/QmliveModelLocator.h"
#include "client/core/StringUtil.h"
#include "platform/amf/Codec.h"
#include "platform/net/NetConnection.h"
#include "platform/system/Stats.h"

namespace parlobox {

Q_LOGGING_CATEGORY(lcBus, "parlobox.bus", QtInfoMsg)

namespace {

/// A whole user list or drawing would drown the log; the size still tells how large the message was.
constexpr qsizetype MAX_LOGGED_CHARACTERS = 400;
/// For a type or an id, which a server could make as long as it likes.
constexpr qsizetype MAX_LOGGED_NAME = 80;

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

/// The chat connection's rule, and the new room password, which goes to every member but into no log.
Value withoutSecrets(const Value& message) {
    Value redacted = withoutPasswords(message);
    if (redacted["editType"].toString() != u"roomPassword")
        return redacted;
    Object fields = redacted.object();
    fields.set("editData", "");
    return fields;
}

/// Messages name their sender in several ways, and most carry the sender's role.
QString senderOf(const Value& message) {
    for (const Value& id : {message["operatorID"], message["operateUserID"], message["sendUserID"], message["sendID"],
                            message["message"]["sendUserID"]})
        if (!id.isAbsent())
            return id.toString().left(MAX_LOGGED_NAME);
    return message["operatorType"].toString().left(MAX_LOGGED_NAME);
}

qsizetype encodedSize(const Value& message) {
    amf::Writer writer;
    writer.writeAmf3(message);
    return writer.bytes().size();
}

void logMessage(const char* direction, const Value& message, const QString& sender) {
    if (!lcBus().isDebugEnabled())
        return;
    QString text = describe(withoutSecrets(message));
    if (text.size() > MAX_LOGGED_CHARACTERS)
        text = text.first(MAX_LOGGED_CHARACTERS) + "...";
    // Quoted, so that no text of the server's can start a line of its own.
    qCDebug(lcBus) << direction << message["red5Type"].toString().left(MAX_LOGGED_NAME) << "from" << sender
                   << encodedSize(message) << "bytes" << text;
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
    if (!m_commands.contains(type.name))
        qCWarning(lcBus) << "No row for" << QString(type.name);
    else if (const Command command = m_commands.value(type.name))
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
    logMessage("in", serverObject, senderOf(serverObject));
    if (!m_handlers.contains(handlerType(red5Type)))
        qCWarning(lcBus) << "No row for" << red5Type.left(MAX_LOGGED_NAME);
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

void QmliveController::warnOfMissingFields(EventType type, const QStringList& fields) {
    if (!fields.isEmpty())
        qCWarning(lcBus) << QString(type.name) << "lacks" << fields.join(", ");
}

void QmliveController::sendToRoom(const Value& event) {
    const QString type = event["red5Type"].toString();
    if (!canSend()) {
        qCWarning(lcBus) << "Dropped" << type << "without a chat connection";
        return;
    }
    const Value sent = withoutPasswords(event);
    logMessage("out", sent, m_model.self().id());
    // The server answers a chat message, so that call needs a transaction, though the answer is of no use.
    Responder responder;
    if (type == u"messageEvent" || type == u"deleteMessageEvent")
        responder.result = [](const Value&) {};
    m_model.connections.red5NetConnection->call(m_model.deployment.red5Method, {sent}, responder);
}

} // namespace parlobox
