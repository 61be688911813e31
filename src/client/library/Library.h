#pragma once

#include <QObject>

namespace parlobox {

struct Core;

/// The room's lists of shared files, and how a picture becomes one of them.
class Library : public QObject {
    Q_OBJECT

public:
    explicit Library(Core& core);
};

} // namespace parlobox
