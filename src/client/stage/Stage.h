#pragma once

#include <QObject>

namespace parlobox {

struct Core;
class Streams;
class Wall;
class Sharing;

/// Who speaks and who is on the wall; bans, rights and room modes.
class Stage : public QObject {
    Q_OBJECT

public:
    Stage(Core& core, Streams& streams, Wall& wall, Sharing& sharing);
};

} // namespace parlobox
