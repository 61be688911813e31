#pragma once

#include "ui/toolkit/Caption.h"

#include <QListView>

#include <functional>

namespace parlobox {

struct Core;
class Polling;
struct PollingItem;

/// The tiles of the polling window and of the user pickers. They are painted, not made, so a crowd costs no more than
/// a class.
class PollingItems : public QListView {
    Q_OBJECT

public:
    /// What the tiles show, and what a press on one does.
    struct Source {
        const std::vector<PollingItem>& items;
        std::function<void(int)> pick;
        /// The second line of a tile.
        std::function<QString(const PollingItem&)> status;
    };

    PollingItems(const Core& core, Polling& polling, QWidget* parent = nullptr);
    PollingItems(Source source, const Caption& name, QWidget* parent = nullptr);

    /// The tiles were listed anew.
    void resetItems();
    /// One came at the end, or one goes and then has gone.
    void addItem();
    void removingItem(int index);
    void removedItem();
    /// What they show has changed.
    void refreshItems();

    /// Where the user stands on the wall or, off it, his role.
    static QString statusOf(const Core& core, const PollingItem& item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

private:
    Source m_source;
};

} // namespace parlobox
