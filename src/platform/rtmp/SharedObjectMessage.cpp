/*
 * Converts shared object messages to and from their wire form: a header with name, version and
 * persistence, then events that each have a type byte, a four-byte length and a payload.
 * toMessage() fills the payloads through writeEvent(). parseSharedObject() cuts them apart and
 * hands each to readEvents(), which calls readEvent() once or, for changes, until the payload is
 * used up.
 */
#include "platform/rtmp/SharedObjectMessage.h"

#include "platform/amf/Codec.h"
#include "platform/rtmp/Bytes.h"

namespace parlobox::rtmp {

namespace {

using Type = SharedObjectEvent::Type;

constexpr quint32 PERSISTENT = 2;
// readEvents() stops at 10,001 events, one past the limit, which is how parseSharedObject() can
// tell that a message went over it.
constexpr std::size_t MAX_EVENTS = 10'000;

void writeEvent(amf::Writer& writer, const SharedObjectEvent& event, ObjectEncoding encoding) {
    // This relies on the order of the enum: Use and Release are the two lowest and have no name,
    // nor do Clear and UseSuccess. A Send's name is a full AMF0 value, not a bare key.
    if (event.type == Type::Send)
        writer.writeAmf0(event.name);
    else if (event.type > Type::Release && event.type != Type::Clear && event.type != Type::UseSuccess)
        writer.writeKey(event.name);
    for (const Value& value : event.values) {
        if (event.type == Type::Status)
            writer.writeKey(value.toString());
        else if (encoding == ObjectEncoding::Amf3)
            writer.writeSwitched(value);
        else
            writer.writeAmf0(value);
    }
}

/// A failed read gives empty values; the reader keeps the error.
std::optional<SharedObjectEvent> readEvent(amf::Reader& reader, Type type) {
    const auto key = [&] { return reader.readKey().value_or(QString()); };
    const auto value = [&] { return reader.readAmf0().value_or(Value()); };
    switch (type) {
    case Type::Use:
    case Type::Release:
    case Type::Clear:
    case Type::UseSuccess:
        return SharedObjectEvent{type};
    case Type::Success:
    case Type::Removed:
    case Type::RequestRemove:
        return SharedObjectEvent{type, key()};
    case Type::RequestChange:
    case Type::Change:
        // Elements in braces are evaluated from left to right, so the slot is read before its
        // value.
        return SharedObjectEvent{type, key(), {value()}};
    case Type::Status:
        return SharedObjectEvent{type, key(), {key()}};
    case Type::Send: {
        SharedObjectEvent event{type, value().toString()};
        while (reader.error().isEmpty() && !reader.atEnd())
            event.values.push_back(value());
        return event;
    }
    }
    // The type is cast from a byte off the wire, so it may match no case. The event's length still
    // leads the parser to the next one.
    return std::nullopt;
}

void readEvents(amf::Reader& reader, Type type, std::vector<SharedObjectEvent>& events) {
    // Some servers pack several slots into one change.
    const bool repeats = type == Type::Change || type == Type::RequestChange;
    do {
        if (auto event = readEvent(reader, type))
            events.push_back(std::move(*event));
    } while (repeats && reader.error().isEmpty() && !reader.atEnd() && events.size() <= MAX_EVENTS);
}

} // namespace

Message toMessage(const SharedObjectMessage& message, ObjectEncoding encoding) {
    const bool amf3 = encoding == ObjectEncoding::Amf3;
    amf::Writer writer;
    writer.writeKey(message.name);
    QByteArray body = QByteArray(amf3 ? 1 : 0, '\0') + writer.takeBytes();
    for (const quint32 field : {message.version, message.persistent ? PERSISTENT : 0, 0U})
        appendNumber(body, field, 4);
    for (const SharedObjectEvent& event : message.events) {
        // The payload is written first because its length goes ahead of it. One of 5 bytes takes
        // up 10 in the body: 1 for the type, 4 for the length and its own 5.
        writeEvent(writer, event, encoding);
        appendNumber(body, static_cast<quint32>(event.type), 1);
        appendNumber(body, static_cast<quint32>(writer.bytes().size()), 4);
        body += writer.takeBytes();
    }
    return {.type = amf3 ? MessageType::SharedObjectAmf3 : MessageType::SharedObject, .body = body};
}

Parsed<SharedObjectMessage> parseSharedObject(const Message& message) {
    Cursor in(payloadOf(message));
    SharedObjectMessage result;
    result.name = QString::fromUtf8(in.take(in.number(2)));
    result.version = in.number(4);
    result.persistent = (in.number(4) & PERSISTENT) != 0;
    in.take(4);

    amf::Reader reader({});
    while (!in.ranShort() && !in.rest().isEmpty() && reader.error().isEmpty()) {
        const auto type = static_cast<Type>(in.number(1));
        reader.continueWith(in.take(in.number(4)));
        readEvents(reader, type, result.events);
        if (result.events.size() > MAX_EVENTS)
            return {.error = "a shared object message has too many events"};
    }
    // Cut-off bytes can make the reader fail too, so the shortage, being the cause, is reported
    // first.
    if (in.ranShort())
        return {.error = "a shared object message is cut short"};
    if (!reader.error().isEmpty())
        return {.error = reader.error()};
    return {std::move(result)};
}

} // namespace parlobox::rtmp
