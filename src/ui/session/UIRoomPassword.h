/*
 * A page that puts the cursor in its password field whenever it is shown.
 */
#pragma once

#include <QWidget>

namespace parlobox {

struct Core;
class Entry;

class UIRoomPassword : public QWidget {
    Q_OBJECT

public:
    UIRoomPassword(Core& core, Entry& entry);

protected:
    void showEvent(QShowEvent*) override { setFocus(); }
};

} // namespace parlobox
