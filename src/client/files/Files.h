#pragma once

#include <QObject>

namespace parlobox {

struct Core;
class Library;
class Streams;
class Whiteboard;

/// Uploading, managing and opening shared files.
class Files : public QObject {
    Q_OBJECT

public:
    Files(Core& core, Library& library, Streams& streams, Whiteboard& whiteboard);
};

} // namespace parlobox
