#include "platform/rtmp/SharedObjectMessage.h"

#include <cstdlib>

using namespace parlobox::rtmp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto parsed = parseSharedObject({.type = MessageType::SharedObjectAmf3, .body = body});
    if (!parsed) {
        if (parsed.error.isEmpty())
            std::abort();
        return 0;
    }
    // A server passes on what it has read, and that must be readable in turn.
    const Message written = toMessage(*parsed, ObjectEncoding::Amf3);
    // With its references written out, a message may rightly exceed the reader's limits.
    if (written.body.size() > 16'384)
        return 0;
    const auto relayed = parseSharedObject(written);
    if (!relayed || relayed->events.size() != parsed->events.size())
        std::abort();
    return 0;
}
