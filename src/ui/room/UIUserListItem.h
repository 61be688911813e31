#pragma once

#include "ui/toolkit/ToolTips.h"

#include <QCache>
#include <QImage>
#include <QStyledItemDelegate>

namespace parlobox {

struct Core;
struct User;

/// Paints a member's row, and answers for its two tooltips.
class UIUserListItem : public QStyledItemDelegate {
    Q_OBJECT

public:
    UIUserListItem(Core& core, ToolTips& toolTips, QAbstractItemView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    const User& userAt(const QModelIndex& index) const;
    QString roleOf(const User& user) const;
    QString subtitleOf(const User& user) const;
    QList<UIUserTip::Line> describe(const User& user) const;
    /// Null until it has arrived, and for good if it cannot be had.
    QImage headPicture(const QString& url) const;

    Core& m_core;
    ToolTips& m_toolTips;
    QAbstractItemView& m_view;
    /// Small copies. A failure is kept too, so that painting does not ask again.
    mutable QCache<QString, QImage> m_heads;
};

} // namespace parlobox
