#pragma once

#include <QObject>

namespace parlobox {

struct Core;

/// Plays the room's current media file.
class Player : public QObject {
    Q_OBJECT

public:
    explicit Player(Core& core);
};

} // namespace parlobox
