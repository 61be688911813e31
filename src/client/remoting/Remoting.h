#pragma once

#include <QObject>

namespace parlobox {

struct Core;

/// Generic remote objects and shared objects.
class Remoting : public QObject {
    Q_OBJECT

public:
    explicit Remoting(Core& core);
};

} // namespace parlobox
