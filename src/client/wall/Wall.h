#pragma once

#include <QObject>

namespace parlobox {

struct Core;
class Streams;

/// Who is shown where: the Train tiles, the two walls and the polling rotation.
class Wall : public QObject {
    Q_OBJECT

public:
    Wall(Core& core, Streams& streams);
};

} // namespace parlobox
