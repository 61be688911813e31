#pragma once

#include <QObject>

namespace parlobox {

struct Core;
class MediaEngine;

/// The own devices and publisher, and the rules for playing streams.
class Streams : public QObject {
    Q_OBJECT

public:
    Streams(Core& core, MediaEngine& media);
};

} // namespace parlobox
