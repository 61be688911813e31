/*
 * Translates between raw message bodies and commands, data frames and media packets, and matches
 * answers to calls. Commands and data are both parsed as one run of AMF0 values with a string in
 * front, from which the fields are then taken by position. Outgoing calls get their number from
 * PendingCalls, which later uses it to find the responder for an answer.
 */
#include "platform/rtmp/Messages.h"

#include "platform/amf/Codec.h"
#include "platform/rtmp/Bytes.h"
#include "platform/rtmp/StatusCodes.h"

#include <algorithm>

namespace parlobox::rtmp {

namespace {

/// Commands and data frames are a name and a run of values.
Parsed<List> parseNamedValues(const Message& message) {
    amf::Reader reader(payloadOf(message));
    List values;
    while (!reader.atEnd()) {
        // One unreadable value rejects the whole message, even if those before it were fine.
        std::optional<Value> value = reader.readAmf0();
        if (!value)
            return {.error = reader.error()};
        values.push_back(std::move(*value));
    }
    // This also catches an empty body, for which argument gives undefined.
    if (!argument(values, 0).isString())
        return {.error = "a message has no name"};
    return {std::move(values)};
}

List from(const List& values, std::size_t first) {
    // The start is clamped, so a command of just a name and a transaction yields no arguments
    // instead of reading past the end.
    return {values.begin() + static_cast<std::ptrdiff_t>(std::min(first, values.size())), values.end()};
}

} // namespace

Message controlMessage(MessageType type, quint32 number) {
    Message message{type};
    appendNumber(message.body, number, 4);
    return message;
}

Message userControl(UserEvent event, std::initializer_list<quint32> numbers) {
    Message message{MessageType::UserControl};
    appendNumber(message.body, static_cast<quint32>(event), 2);
    for (const quint32 number : numbers)
        appendNumber(message.body, number, 4);
    return message;
}

Command Command::noSuchMethod() const {
    return error(status::error(status::CALL_FAILED, "No method named " + name));
}

DataFrame DataFrame::unwrapped() const {
    return isKept() ? DataFrame{args.front().toString(), from(args, 1)} : *this;
}

Message toMessage(const Command& command, ObjectEncoding encoding) {
    const bool amf3 = encoding == ObjectEncoding::Amf3;
    amf::Writer writer;
    writer.writeAmf0(command.name);
    writer.writeAmf0(command.transaction);
    writer.writeAmf0(command.properties);
    // Only the arguments switch to AMF3; the three values before them are AMF0 in either encoding.
    for (const Value& arg : command.args)
        amf3 ? writer.writeSwitched(arg) : writer.writeAmf0(arg);
    if (amf3)
        return {.type = MessageType::CommandAmf3, .body = '\0' + writer.bytes()};
    return {.type = MessageType::Command, .body = writer.bytes()};
}

Message toMessage(const DataFrame& frame) {
    amf::Writer writer;
    writer.writeAmf0(frame.name);
    for (const Value& arg : frame.args)
        writer.writeAmf0(arg);
    return {.type = MessageType::Data, .body = writer.bytes()};
}

Message toMessage(const MediaPacket& packet) {
    // The cast works because both enums use 8 for audio and 9 for video. The stream id stays 0
    // here, as in the other overloads.
    return {.type = static_cast<MessageType>(packet.type), .timestamp = packet.timestamp, .body = packet.body};
}

Message statusMessage(const Object& info) {
    return toMessage(Command{"onStatus", {info}});
}

Parsed<Command> parseCommand(const Message& message) {
    const Parsed<List> values = parseNamedValues(message);
    if (!values)
        return {.error = values.error};
    const Value transaction = argument(*values, 1);
    // The values "play", 0, null, "a" become the name, the transaction, the properties and one
    // argument. A transaction that is not a number counts as 0, so no answer is expected.
    return {Command{values->front().toString(), from(*values, 3), transaction.isNumber() ? transaction.toNumber() : 0,
                    argument(*values, 2)}};
}

Parsed<DataFrame> parseData(const Message& message) {
    const Parsed<List> values = parseNamedValues(message);
    if (!values)
        return {.error = values.error};
    return {DataFrame{values->front().toString(), from(*values, 1)}};
}

MediaPacket toPacket(const Message& message) {
    // The type is cast unchecked, so the caller must have made sure that isMedia holds.
    return {static_cast<MediaPacket::Type>(message.type), message.timestamp, message.body};
}

QByteArrayView payloadOf(const Message& message) {
    // The zero byte is skipped only if it is there. The result is a view into the message's body
    // and must not outlive it.
    const bool amf3 = message.type >= MessageType::DataAmf3 && message.type <= MessageType::CommandAmf3;
    return QByteArrayView(message.body).sliced(amf3 && message.body.startsWith('\0') ? 1 : 0);
}

double PendingCalls::add(Responder responder) {
    if (!responder.result && !responder.status)
        return 0;
    // Counting starts at 1, which leaves 0 to mean that no answer is wanted.
    m_responders[++m_lastTransaction] = std::move(responder);
    return m_lastTransaction;
}

void PendingCalls::settle(const Command& answer) {
    // The call leaves the map before its handler runs, so the handler may add new calls, and a
    // second answer with the same number finds nothing.
    const auto call = m_responders.extract(toInt(answer.transaction));
    if (!call)
        return;
    // Any name but "_result" counts as a failure. An answer without arguments passes undefined to
    // the handler.
    if (const auto& handler = answer.name == "_result" ? call.mapped().result : call.mapped().status)
        handler(argument(answer.args, 0));
}

} // namespace parlobox::rtmp
