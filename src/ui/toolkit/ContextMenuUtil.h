#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <variant>

class QAction;
class QMenu;

namespace parlobox {

/// Builds the right-click menu of a widget, in place of the one that the widget has by itself.
class ContextMenuUtil : public QObject {
    Q_OBJECT

public:
    /// An index, or the caption of the first item that has it.
    using Position = std::variant<int, QString>;

    struct Item {
        QString caption;
        std::function<void()> handler;
        bool separatorBefore = false;
        bool enabled = true;
        bool visible = true;
    };

    /// Lives as long as `target`.
    explicit ContextMenuUtil(QWidget& target);

    QAction* add(const Item& item) { return insert(int(m_items.size()), item); }
    /// A position that names no item appends.
    QAction* insert(const Position& position, const Item& item);
    void remove(const Position& position);
    /// Null when there is no such item.
    QAction* getItem(const Position& position) const;

    const QList<QAction*>& customItems() const { return m_items; }
    QMenu* contextMenu() const { return m_menu; }

signals:
    void menuSelect();
    /// Sent after the item's own handler has run.
    void menuItemSelect(QAction* item);

private:
    QMenu* m_menu;
    QList<QAction*> m_items;
};

} // namespace parlobox
