#include "ui/toolkit/ContextMenuUtil.h"

#include <QMenu>

#include <algorithm>

namespace parlobox {

ContextMenuUtil::ContextMenuUtil(QWidget& target) : QObject(&target), m_menu(new QMenu(&target)) {
    target.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&target, &QWidget::customContextMenuRequested, this,
            [this, &target](QPoint point) { m_menu->popup(target.mapToGlobal(point)); });
    connect(m_menu, &QMenu::aboutToShow, this, &ContextMenuUtil::menuSelect);
}

QAction* ContextMenuUtil::insert(const Position& position, const Item& item) {
    auto* action = new QAction(QString(item.caption).replace('&', "&&"), m_menu);
    action->setData(item.caption);
    action->setEnabled(item.enabled);
    action->setVisible(item.visible);
    connect(action, &QAction::triggered, this, item.handler);
    connect(action, &QAction::triggered, this, [this, action] { emit menuItemSelect(action); });

    // Every item owns the separator above it, so that the two stay together.
    auto* separator = new QAction(action);
    separator->setSeparator(true);
    separator->setVisible(item.separatorBefore && item.visible);

    QAction* next = getItem(position);
    m_menu->insertActions(next ? next->findChild<QAction*>() : nullptr, {separator, action});
    m_items.insert(next ? m_items.indexOf(next) : m_items.size(), action);
    return action;
}

void ContextMenuUtil::remove(const Position& position) {
    QAction* item = getItem(position);
    m_items.removeOne(item);
    delete item;
}

QAction* ContextMenuUtil::getItem(const Position& position) const {
    if (const int* index = std::get_if<int>(&position))
        return m_items.value(*index);
    const auto hasCaption = [&](const QAction* item) { return item->data() == std::get<QString>(position); };
    const auto found = std::ranges::find_if(m_items, hasCaption);
    return found == m_items.end() ? nullptr : *found;
}

} // namespace parlobox
