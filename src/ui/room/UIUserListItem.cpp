/*
 * Paints the rows of the member list and answers for their tooltips, reading the user afresh from
 * the live list by row number each time. The MARKS table drives both the icons in a row and the
 * states named in its tooltip, so the two agree. Head pictures are loaded on first paint and held
 * in a bounded cache; when one arrives the viewport is repainted, and paint() then finds it there.
 */
#include "ui/room/UIUserListItem.h"

#include "client/core/Core.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Indicators.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>

namespace parlobox {

namespace {

constexpr int ROW_HEIGHT = 44;
constexpr int HEAD_SIZE = 30;
constexpr int MARK_WIDTH = 24;
// Each picture is inserted at the cache's default cost of 1, so this is a number of pictures. One
// that has been evicted is loaded again when its row is next painted.
constexpr int KEPT_HEADS = 500;
constexpr int TIP_GAP = 2;

/// A state that a row shows as an icon, and its tooltip in words.
struct Mark {
    // A pointer to the member of User to test, so that one table can cover several fields.
    Observable<double> User::* field;
    double value;
    const char* icon;
    QColor color;
    const char* key;

    // Compares for equality, not for being set: onMic at 2 shows the microphone and at 1 the
    // raised hand, never both.
    bool holdsFor(const User& user) const { return (user.*field)() == value; }
};

/// From the right.
constexpr Mark MARKS[] = {
    {&User::onMic, 2, EmbedUtil::CONTROL_MIC, theme::ACCENT_TEXT, "UIUserTip_Speaking"},
    {&User::onMic, 1, "hand-index-thumb-fill", theme::ACCENT_TEXT, "UIUserTip_HandRaised"},
    {&User::limitAudioFlag, 1, EmbedUtil::CONTROL_MIC_CLOSE, theme::DANGER_TEXT, "UIUserTip_AudioBanned"},
    {&User::limitVideoFlag, 1, EmbedUtil::CONTROL_VIDEO_CLOSE, theme::DANGER_TEXT, "UIUserTip_VideoBanned"},
    {&User::limitMessageFlag, 1, "chat-fill", theme::DANGER_TEXT, "UIUserTip_ChatBanned"},
};

// Shared by painting and tooltips, so that the area that answers for the head is the one where it
// is drawn. In a row of 44 the head of 30 starts 7 below the top.
QRect headRect(const QRect& row) {
    return {row.left() + theme::SPACE_TINY, row.top() + (row.height() - HEAD_SIZE) / 2, HEAD_SIZE, HEAD_SIZE};
}

/// Returns what is left of `area`.
QRect paintMarks(QPainter& painter, QRect area, const User& user) {
    for (const Mark& mark : MARKS) {
        if (!mark.holdsFor(user))
            continue;
        // Shrinks the area first, then draws in the strip just freed. QRect::right() is left +
        // width - 1, hence the + 1: an area from x = 50 of width 200 shrinks to 176, its right()
        // is 225, and the icon takes 226 to 249.
        area.setWidth(area.width() - MARK_WIDTH);
        paintIcon(painter, {area.right() + 1, area.top(), MARK_WIDTH, area.height()}, mark.icon, mark.color);
    }
    return area;
}

void paintLine(QPainter& painter, const QRect& area, const QString& text, const QFont& font, const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    // simplified() turns line breaks and runs of spaces into single spaces, so that a name cannot
    // break the single line; the text is then cut to the width with an ellipsis.
    painter.drawText(area, Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text.simplified(), Qt::ElideRight, area.width()));
}

} // namespace

UIUserListItem::UIUserListItem(Core& core, ToolTips& toolTips, QAbstractItemView& view)
    : QStyledItemDelegate(&view), m_core(core), m_toolTips(toolTips), m_view(view), m_heads(KEPT_HEADS) {
    // Emptying the cache also forgets the failures, so that a picture that could not be had is
    // asked for again in the next stay.
    connect(&core.stay, &Stay::ended, this, [this] { m_heads.clear(); });
}

QSize UIUserListItem::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {HEAD_SIZE, ROW_HEIGHT};
}

void UIUserListItem::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const User& user = userAt(index);
    const QRect head = headRect(option.rect);
    painter->save();
    m_view.style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, &m_view);
    // Whoever has no picture that loads gets the default head picture.
    Avatar::paint(*painter, head, {}, headPicture(user.headImg()));

    // The text runs from beside the head to the right edge. The marks are painted before it
    // because each one takes width away, and names are elided to what remains.
    QRect text = option.rect.adjusted(0, theme::SPACE_TINY, -theme::SPACE_TINY, -theme::SPACE_TINY);
    text.setLeft(head.right() + theme::SPACE);
    text = paintMarks(*painter, text, user);
    const int half = text.height() / 2;
    const QString name =
        m_core.model.isSelf(user.id()) ? m_core.lang.getStrings("UIUserList_Self", user.name()) : user.name().str();
    paintLine(*painter, text.adjusted(0, 0, 0, -half), name, theme::font(theme::FONT_BODY, QFont::Medium), theme::TEXT);
    paintLine(*painter, text.adjusted(0, half, 0, 0), subtitleOf(user), theme::font(theme::FONT_SMALL),
              theme::TEXT_MUTED);
    painter->restore();
}

bool UIUserListItem::helpEvent(QHelpEvent* event, QAbstractItemView*, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    // The index is invalid over the empty space below the last row, and userAt() must not be
    // called with it.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return false;
    const User& user = userAt(index);
    QWidget& rows = *m_view.viewport();
    // The head answers with the name alone; the rest of the row gives the full description.
    const QRect head = headRect(option.rect);
    if (head.contains(event->pos())) {
        m_toolTips.showToolTip(new UIToolTip(user.name()), rows, event->globalPos(), {}, head);
        return true;
    }
    const TipPlacement besideRow{.anchor = &rows,
                                 .dx = option.rect.left() - TIP_GAP,
                                 .dy = option.rect.top() + option.rect.height() + TIP_GAP,
                                 .alignRight = true,
                                 .alignBottom = true};
    m_toolTips.showToolTip(new UIUserTip(user.name(), describe(user)), rows, event->globalPos(), besideRow,
                           option.rect.adjusted(head.right(), 0, 0, 0));
    return true;
}

const User& UIUserListItem::userAt(const QModelIndex& index) const {
    // Needs a valid index whose row is still in the list, as at() does not accept a row out of
    // range.
    return *m_core.model.live.userList.rows().at(index.row());
}

QString UIUserListItem::roleOf(const User& user) const {
    // Whoever is not a plain user, or is one with roomAdmin at 1, gets an operator title. An
    // ordinary user gets the visitor suffix or an empty string.
    const bool isOrdinary = user.isUser() && user.roomAdmin() != 1;
    if (!isOrdinary)
        return m_core.getOperatorTitle(user.userType());
    return user.visitor() == 1 ? m_core.lang.getString("Public_SuffixVisitor") : QString();
}

QString UIUserListItem::subtitleOf(const User& user) const {
    QStringList parts{user.account(), roleOf(user)};
    // Without this an ordinary member, whose role is empty, would get a separator with nothing
    // after it.
    parts.removeAll(QString());
    return parts.join(" · ");
}

QList<UIUserTip::Line> UIUserListItem::describe(const User& user) const {
    const Lang& lang = m_core.lang;
    const auto yesOrNo = [&lang](double flag) { return lang.getString(flag == 1 ? "Public_Yes" : "Public_No"); };
    // A user who is speaking and banned from the chat matches two marks and gets two lines, in the
    // order of the table.
    QStringList states;
    for (const Mark& mark : MARKS)
        if (mark.holdsFor(user))
            states.append(lang.getString(mark.key));
    return {{lang.getString("UILogin_Account"), user.account()},
            {lang.getString("UIUserTip_Role"), roleOf(user)},
            {lang.getString("UIUserTip_State"), states.join('\n')},
            {lang.getString("UISettingWin_Camera"), yesOrNo(user.hasCamera())},
            {lang.getString("UISettingWin_Microphone"), yesOrNo(user.hasMic())},
            {lang.getString("UIUserTip_Network"), user.netType(), true},
            {lang.getString("UIUserTip_System"), user.os(), true},
            {lang.getString("Public_Version"), user.version(), true}};
}

// Called from paint(), so it must not wait: it returns what is known now and lets the load finish
// later.
QImage UIUserListItem::headPicture(const QString& url) const {
    if (const QImage* known = m_heads.object(url))
        return *known;
    if (!Http::isWebAddress(url))
        return {};
    // The null image goes in before the request, so that repaints during the load find an entry
    // and do not send another. If the load fails it simply stays. The cache owns what is inserted
    // and deletes the old image when a key is replaced.
    m_heads.insert(url, new QImage);
    m_core.pictures.load(url, &m_view, [this, url](const Picture& picture) {
        if (picture.isNull())
            return;
        // Scaled to device pixels to stay sharp: at a ratio of 2 the target is 60 by 60, and a
        // picture of 400 by 200 becomes 120 by 60, filling the square on its shorter side.
        const QSize size = QSize(HEAD_SIZE, HEAD_SIZE) * m_view.devicePixelRatioF();
        m_heads.insert(
            url, new QImage(picture.image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
        m_view.viewport()->update();
    });
    return {};
}

} // namespace parlobox
