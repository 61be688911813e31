#pragma once

namespace parlobox {

struct EventUtil {
    /// A listener that calls `handler` with its own first argument, followed by `values`.
    static auto create(auto handler, auto... values) {
        return [=](const auto& event, const auto&...) { handler(event, values...); };
    }
};

} // namespace parlobox
