#pragma once

#include "platform/amf/Value.h"

#include <functional>

namespace parlobox {

/// Receives the outcome of one remote call. Neither is run if the connection ends first.
struct Responder {
    std::function<void(const Value& result)> result = {};
    std::function<void(const Value& info)> status = {};
};

/// The argument at `index`, or undefined where the caller gave fewer.
inline Value argument(const List& args, std::size_t index) {
    return index < args.size() ? args[index] : Value();
}

} // namespace parlobox
