#pragma once

#include <QListView>

namespace parlobox {

struct Core;
class Polling;

/// The tiles of the polling window. They are painted, not made, so a crowd costs no more than a class.
class PollingItems : public QListView {
    Q_OBJECT

public:
    PollingItems(const Core& core, Polling& polling, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    Polling& m_polling;
};

} // namespace parlobox
