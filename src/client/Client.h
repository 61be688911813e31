#pragma once

#include "client/session/Features.h"

#include <memory>

namespace parlobox {

struct Core;
struct Environment;
class Session;

/// One participant's whole logic, without a single widget. Any number of them can live in one process.
class Client : public Features {
public:
    explicit Client(const Environment& environment);
    ~Client();

    Core& core;
    Session& session;

private:
    struct Parts;
    explicit Client(std::unique_ptr<Parts> parts);

    std::unique_ptr<Parts> m_parts;
};

} // namespace parlobox
