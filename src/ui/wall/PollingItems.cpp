/*
 * Shows the people of a polling list as a grid of painted tiles with avatar, name, status line,
 * ban signs and a check mark. A small model reads the source's vector in place and a delegate
 * paints from the same vector, so neither keeps a copy. The polling object's signals are passed on
 * to the model, which tells the view what to read again. Clicks and the space bar go back to the
 * source by row number.
 */
#include "ui/wall/PollingItems.h"

#include "client/core/Core.h"
#include "client/wall/Polling.h"
#include "client/wall/WallArea.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Indicators.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollerUtil.h"

#include <QAbstractItemDelegate>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace parlobox {

namespace {

constexpr QSize LEAST_TILE(190, 64);
constexpr int AVATAR_SIZE = 32;

struct BanSign {
    Observable<double> User::* flag;
    const char* icon;
};

// The signs are cut from the right end of the status line in this order, so the first one that
// applies stands outermost.
constexpr BanSign BAN_SIGNS[] = {
    {&User::limitMessageFlag, "chat-square-dots-fill"},
    {&User::limitAudioFlag, EmbedUtil::CONTROL_MIC_CLOSE},
    {&User::limitVideoFlag, EmbedUtil::CONTROL_VIDEO_CLOSE},
};

// Since the rows live in the source's vector, rowCount changes the moment the vector does. Each
// change has to be announced at the right time, or the view works with a wrong count.
class PollingModel final : public QAbstractListModel {
public:
    PollingModel(const PollingItems::Source& source, QObject* parent) : QAbstractListModel(parent), m_source(source) {}

    void reset() {
        beginResetModel();
        endResetModel();
    }

    // The source has changed already; the view only asks for rows once it has been told.
    void added() {
        // The new item is already counted here, so it is the last row: with five items after the
        // addition, row 4 is announced.
        beginInsertRows({}, rowCount() - 1, rowCount() - 1);
        endInsertRows();
    }

    // Qt wants to hear of a removal while the row still exists and again once it has gone. The
    // source erases the item between the two calls, so every removing must be followed by one
    // removed.
    void removing(int row) { beginRemoveRows({}, row, row); }
    void removed() { endRemoveRows(); }

    void refresh() {
        // An empty list has no first or last index to name, so nothing is announced.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The list is flat: only the invalid root index has rows, and an item has no children.
        return parent.isValid() ? 0 : int(m_source.items.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const PollingItem& item = m_source.items[index.row()];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return item.user->name().str();
        case Qt::AccessibleDescriptionRole:
            return m_source.status(item);
        case Qt::CheckStateRole:
            return item.selectFlag ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
        }
    }

private:
    const PollingItems::Source& m_source;
};

class UIPollingItem final : public QAbstractItemDelegate {
public:
    UIPollingItem(const std::vector<PollingItem>& items, QListView& view)
        : QAbstractItemDelegate(&view), m_items(items), m_view(view) {}

    // The size comes from the view's grid, which resizeEvent recomputes, so the tiles follow the
    // width of the window.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_view.gridSize(); }

    // Works by cutting pieces off one rectangle, so the order of the steps counts: the check mark
    // is taken from the right, the avatar's width from the left, and what remains is split into a
    // name half and a status half.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const PollingItem& item = m_items.at(index.row());
        QRect area = option.rect - (QMargins() + theme::SPACE_TINY);
        painter->save();
        paintFace(*painter, area, item.selectFlag, option.state);

        area -= QMargins(theme::SPACE, theme::SPACE_SMALL, theme::SPACE, theme::SPACE_SMALL);
        Avatar::paint(*painter, {area.x(), area.center().y() - AVATAR_SIZE / 2 + 1, AVATAR_SIZE, AVATAR_SIZE},
                      item.user->name());
        paintIcon(*painter, takeRight(area, theme::ICON), item.selectFlag ? "check-circle-fill" : "circle",
                  item.selectFlag ? theme::ACCENT_TEXT : theme::TEXT_DISABLED);
        area.setLeft(area.left() + AVATAR_SIZE + theme::SPACE_SMALL);

        // The ban signs go first and narrow this rectangle, so the status text is elided before it
        // can run under them.
        QRect status = area.adjusted(0, area.height() / 2, 0, 0);
        for (const BanSign& sign : BAN_SIGNS)
            if (((*item.user).*sign.flag)() == 1)
                paintIcon(*painter, takeRight(status, theme::FONT_SMALL), sign.icon, theme::DANGER_TEXT,
                          theme::FONT_SMALL);
        paintLine(*painter, area.adjusted(0, 0, 0, -area.height() / 2), item.user->name(), theme::FONT_BODY,
                  theme::TEXT);
        paintLine(*painter, status, index.data(Qt::AccessibleDescriptionRole).toString(), theme::FONT_SMALL,
                  item.user->pollingTime().isEmpty() ? theme::TEXT_MUTED : theme::ACCENT_TEXT);
        painter->restore();
    }

private:
    // Cuts a strip off the right and shrinks the caller's area to what is left, less a gap. From
    // an area with left 0 and width 100, a strip of 16 starts at 84 and the area's right edge
    // becomes 84 - SPACE_TINY.
    static QRect takeRight(QRect& area, int width) {
        const QRect part = area.adjusted(area.width() - width, 0, 0, 0);
        area.setRight(part.left() - theme::SPACE_TINY);
        return part;
    }

    static void paintFace(QPainter& painter, const QRect& area, bool selected, QStyle::State state) {
        // Both flags must be set, so the focus ring appears when focus was moved by the keyboard
        // and not after a mouse click. It takes precedence over the border of a selected tile.
        const bool focused = state.testFlags(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
        const QColor plain = state & QStyle::State_MouseOver ? theme::CONTROL : theme::HOVER;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(selected ? theme::ACCENT_SOFT : plain);
        painter.setPen(focused || selected ? QPen(focused ? theme::FOCUS : theme::ACCENT) : QPen(Qt::NoPen));
        // The half-pixel inset puts the thin outline on pixel centres, where antialiasing does not
        // smear it over two pixels.
        painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), theme::RADIUS, theme::RADIUS);
    }

    static void paintLine(QPainter& painter, const QRect& area, const QString& text, int size, const QColor& color) {
        painter.setFont(theme::font(size));
        painter.setPen(color);
        painter.drawText(area, Qt::AlignVCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
    }

    const std::vector<PollingItem>& m_items;
    const QListView& m_view;
};

} // namespace

// The first match wins: a held user is reported as held even if he has a polling time, and a role
// is given only when neither applies. Plain participants get a fixed text, all others their
// operator title.
QString PollingItems::statusOf(const Core& core, const PollingItem& item) {
    const User& user = *item.user;
    if (isHeld(user))
        return core.lang.getString("UIPollingWin_Held");
    if (!user.pollingTime().isEmpty())
        return core.lang.getString("UIPollingWin_OnWall");
    const bool ordinary = user.isUser() && user.roomAdmin() != 1 && user.visitor() != 1;
    return ordinary ? core.lang.getString("UIPollingWin_Participant")
                    : core.getOperatorTitle(user.userType(), user.roomAdmin(), user.visitor());
}

// The callbacks keep references to the core and the polling object, so both must outlive this
// widget.
PollingItems::PollingItems(const Core& core, Polling& polling, QWidget* parent)
    : PollingItems({polling.pollingList(), [&polling](int index) { polling.selectMe(index); },
                    [&core](const PollingItem& item) { return statusOf(core, item); }},
                   {core.lang, "UIPollingWin_Title"}, parent) {
    connect(&polling, &Polling::itemsReset, this, &PollingItems::resetItems);
    connect(&polling, &Polling::itemAdded, this, &PollingItems::addItem);
    connect(&polling, &Polling::itemRemoving, this, &PollingItems::removingItem);
    connect(&polling, &Polling::itemRemoved, this, &PollingItems::removedItem);
    connect(&polling, &Polling::itemsChanged, this, &PollingItems::refreshItems);
}

PollingItems::PollingItems(Source source, const Caption& name, QWidget* parent)
    : QListView(parent), m_source(std::move(source)) {
    // The model keeps a reference to m_source and the delegate one to its vector, so the source
    // has to be stored before either is made, and the vector must outlive the view.
    setModel(new PollingModel(m_source, this));
    setItemDelegate(new UIPollingItem(m_source.items, *this));
    setFlow(LeftToRight);
    setWrapping(true);
    setResizeMode(Adjust);
    setGridSize(LEAST_TILE);
    setUniformItemSizes(true);
    // Being selected is a flag of the item, not of the view, so Qt's own selection is switched
    // off.
    setSelectionMode(NoSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hover events let the view mark the tile under the mouse, which paintFace reads from the
    // option's state.
    viewport()->setAttribute(Qt::WA_Hover);
    enableDragScroll(*this);
    bindAccessibleName(this, name);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { m_source.pick(index.row()); });
}

void PollingItems::resetItems() {
    static_cast<PollingModel*>(model())->reset();
}

void PollingItems::addItem() {
    static_cast<PollingModel*>(model())->added();
}

void PollingItems::removingItem(int index) {
    static_cast<PollingModel*>(model())->removing(index);
}

void PollingItems::removedItem() {
    static_cast<PollingModel*>(model())->removed();
}

void PollingItems::refreshItems() {
    static_cast<PollingModel*>(model())->refresh();
}

void PollingItems::resizeEvent(QResizeEvent* event) {
    // The scroll bar's room is always left free, so that its coming does not rearrange the tiles.
    const int room = width() - verticalScrollBar()->sizeHint().width() - 2;
    // As many columns as fit at the least width share the room evenly: a room of 600 gives 600 /
    // 190 = 3 columns of 200. Below 190 the division yields 0, and the maximum keeps one column
    // and avoids dividing by zero.
    setGridSize({room / std::max(1, room / LEAST_TILE.width()), LEAST_TILE.height()});
    QListView::resizeEvent(event);
}

// The space bar does for the current tile what a click does; other keys keep their list meaning,
// such as the arrows that move the current tile.
void PollingItems::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space)
        m_source.pick(currentIndex().row());
    else
        QListView::keyPressEvent(event);
}

} // namespace parlobox
