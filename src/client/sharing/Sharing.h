#pragma once

#include <QObject>

namespace parlobox {

struct Core;
class Library;
class Streams;
class Wall;

/// Shared screens and handwriting boards.
class Sharing : public QObject {
    Q_OBJECT

public:
    Sharing(Core& core, Library& library, Streams& streams, Wall& wall);
};

} // namespace parlobox
