#pragma once

#include "platform/amf/Codec.h"

#include <cstdlib>

namespace parlobox::amf {

/// Reads values to the end or the first error. Each must write out to bytes that read back and write out the same.
inline void checkRoundTrips(QByteArrayView data, std::optional<Value> (Reader::*read)(),
                            void (Writer::*write)(const Value&)) {
    // A longer expansion tests nothing new, and only slows the fuzzer down.
    constexpr qsizetype LONGEST_TO_COMPARE = 16'384;
    Reader reader(data);
    while (const std::optional<Value> value = (reader.*read)()) {
        Writer first;
        (first.*write)(*value);
        if (first.bytes().size() > LONGEST_TO_COMPARE)
            return;
        Reader again(first.bytes());
        const Value copy = (again.*read)().value();
        Writer second;
        (second.*write)(copy);
        if (!again.atEnd() || second.bytes() != first.bytes())
            std::abort();
    }
    if (reader.error().isEmpty())
        std::abort();
}

} // namespace parlobox::amf
