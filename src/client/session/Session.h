#pragma once

namespace parlobox {

struct Core;
struct Environment;
struct Features;

class Session {
public:
    Session(Core& core, const Features& features, const Environment& environment);
};

} // namespace parlobox
