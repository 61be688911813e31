#pragma once

#include "ui/toolkit/Placeholder.h"

namespace parlobox {

class Exit;
class Lang;
class Startup;

/// Shows that the client is starting, or why it cannot.
class UIInitialize : public Placeholder {
    Q_OBJECT

public:
    UIInitialize(const Lang& lang, Startup& startup, Exit& exit);
};

} // namespace parlobox
