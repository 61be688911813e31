#pragma once

#include "platform/system/Observable.h"

#include <QWidget>

namespace parlobox {

struct Core;
class Wall;

/// Says who speaks, and below that whose hands are raised.
class FloorStatus : public QWidget {
    Q_OBJECT

public:
    FloorStatus(Core& core, Wall& wall);

private:
    QStringList speakers() const;
    QString headline() const;
    QString hands() const;
    void countHands();

    Core& m_core;
    Wall& m_wall;
    Observable<int> m_raisedHands;
    /// From 1; 0 while the own row is not in the queue.
    Observable<int> m_ownPlace;
};

} // namespace parlobox
