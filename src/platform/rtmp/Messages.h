#pragma once

#include "platform/rtmp/Calls.h"
#include "platform/rtmp/MediaPacket.h"
#include "platform/rtmp/Message.h"

#include <initializer_list>
#include <map>
#include <optional>

// The bodies of control, command, data and media messages.
namespace parlobox::rtmp {

/// What was read from the wire, or the reason why it could not be.
template <typename T>
struct Parsed {
    std::optional<T> value;
    QString error;

    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
    const T* operator->() const { return &*value; }
};

enum class UserEvent : quint16 { StreamBegin = 0, StreamEnd = 1, BufferLength = 3, Ping = 6, Pong = 7 };

Message controlMessage(MessageType type, quint32 number);
Message userControl(UserEvent event, std::initializer_list<quint32> numbers);

struct Command {
    QString name;
    List args = {};
    /// 0 when no answer is wanted.
    double transaction = 0;
    /// Null in everything but a connect and its answer.
    Value properties = nullptr;

    bool isAnswer() const { return name == "_result" || name == "_error"; }
    Command result(Value value) const { return {"_result", {std::move(value)}, transaction}; }
    Command error(Value info) const { return {"_error", {std::move(info)}, transaction}; }
    /// The answer to a call of a method that does not exist.
    Command noSuchMethod() const;
};

struct DataFrame {
    QString name;
    List args;

    /// A publisher wraps a frame in "@setDataFrame" to have it kept for viewers who come later.
    bool isKept() const { return name == "@setDataFrame" && !args.empty(); }
    DataFrame unwrapped() const;
};

Message toMessage(const Command& command, ObjectEncoding encoding = ObjectEncoding::Amf0);
Message toMessage(const DataFrame& frame);
Message toMessage(const MediaPacket& packet);
Message statusMessage(const Object& info);

Parsed<Command> parseCommand(const Message& message);
Parsed<DataFrame> parseData(const Message& message);
MediaPacket toPacket(const Message& message);

/// The body without the zero byte that opens the AMF3 message types.
QByteArrayView payloadOf(const Message& message);

/// The calls of one side that still wait for their answers.
class PendingCalls {
public:
    /// The transaction number for a call: 0 without a responder.
    double add(Responder responder);
    /// Runs the responder that `answer` is for, if there is one.
    void settle(const Command& answer);

private:
    std::map<int, Responder> m_responders;
    int m_lastTransaction = 0;
};

} // namespace parlobox::rtmp
