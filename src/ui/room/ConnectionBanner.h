#pragma once

#include <QWidget>

namespace parlobox {

struct Core;

/// A strip across the room that is there only while a connection is being restored, and says which.
class ConnectionBanner : public QWidget {
    Q_OBJECT

public:
    ConnectionBanner(const Core& core, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace parlobox
