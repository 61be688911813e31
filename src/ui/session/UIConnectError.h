#pragma once

#include <QWidget>

namespace parlobox {

struct Core;
class Exit;

/// Says why the stay in the room ended, or was broken off.
class UIConnectError : public QWidget {
    Q_OBJECT

public:
    UIConnectError(Core& core, Exit& exit);
};

} // namespace parlobox
