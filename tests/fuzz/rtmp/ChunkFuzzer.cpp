/*
 * Reassembles the input into RTMP messages twice, cut differently, aborts if the results differ,
 * and then runs the aggregate and command parsers over the messages.
 */
#include "platform/rtmp/Chunks.h"
#include "platform/rtmp/Messages.h"

#include <algorithm>
#include <cstdlib>

using namespace parlobox::rtmp;

namespace {

std::vector<Message> reassemble(QByteArrayView bytes, qsizetype step) {
    ChunkReader reader;
    std::vector<Message> messages;
    for (qsizetype start = 0; start < bytes.size(); start += step) {
        // The last piece may be shorter: ten bytes in steps of 4 go in as 4, 4 and 2.
        reader.feed(bytes.sliced(start, std::min(step, bytes.size() - start)));
        while (auto message = reader.next())
            messages.push_back(*message);
    }
    return messages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    // An empty input makes the step 0, but then the loop in reassemble never starts.
    const std::vector<Message> messages = reassemble(bytes, bytes.size());
    // How the network cuts the bytes must make no difference.
    if (messages != reassemble(bytes, 1 + bytes.size() % 7))
        std::abort();
    for (const Message& message : messages) {
        if (message.type == MessageType::Aggregate)
            splitAggregate(message);
        else if (isCommand(message.type))
            parseCommand(message);
    }
    return 0;
}
