#pragma once

#include <QObject>

namespace parlobox {

struct Core;

/// Roll calls, from the countdown to the export.
class Rollcall : public QObject {
    Q_OBJECT

public:
    explicit Rollcall(Core& core);
};

} // namespace parlobox
