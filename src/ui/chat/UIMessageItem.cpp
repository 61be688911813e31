#include "ui/chat/UIMessageItem.h"

#include "client/core/Core.h"
#include "ui/chat/FacePictures.h"
#include "ui/toolkit/Indicators.h"
#include "ui/toolkit/Theme.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>

namespace parlobox {

namespace {

constexpr int PAD_X = theme::SPACE;
constexpr int PAD_Y = theme::SPACE_SMALL;
constexpr int CAPTION_HEIGHT = 18;
/// Of the line's width, what a bubble may take.
constexpr double BUBBLE_SHARE = 0.78;
/// A text that holds emoticon marks keeps a little room below it.
constexpr int FACE_MARK_ROOM = 4;

bool isOn(const Value& flag) {
    return flag.toNumber() == 1;
}

} // namespace

UIMessageItem::UIMessageItem(Core& core, FacePictures& faces, ChatRowPtr row, QWidget* parent)
    : QWidget(parent), m_core(core), m_row(std::move(row)), m_text(faces, m_row->content, formatOf(*m_row)) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAccessibleName(m_row->message ? m_row->message->sendUserName.str() + ": " + m_row->content : m_row->content);
    if (m_row->kind == ChatRow::Kind::System)
        m_text.document().setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    connect(&faces, &FacePictures::frameChanged, this, [this](qint64 code) {
        if (m_text.refreshFace(code))
            update(m_textRect);
    });
    loadHead();
}

QTextCharFormat UIMessageItem::formatOf(const ChatRow& row) {
    QTextCharFormat format;
    format.setForeground(row.kind == ChatRow::Kind::System ? theme::TEXT_MUTED : theme::TEXT);
    if (row.kind == ChatRow::Kind::System)
        format.setFont(theme::font(theme::FONT_SMALL));
    if (!row.message)
        return format;
    // The sender's family, size and colour do not show; his emphasis does.
    const Value& font = row.message->fontObj;
    format.setFontWeight(isOn(font["bold"]) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(isOn(font["italic"]));
    format.setFontUnderline(isOn(font["underline"]));
    return format;
}

void UIMessageItem::loadHead() {
    if (!m_row->message)
        return;
    // A peer names the address; anything but the web gets the default picture.
    const QString url = m_row->message->sendUserKey;
    if (!Http::isWebAddress(url))
        return;
    m_core.pictures.load(url, this, [this](const Picture& picture) {
        m_head = picture.image;
        update(m_headRect);
    });
}

QString UIMessageItem::caption() const {
    const Message& message = *m_row->message;
    if (m_row->kind == ChatRow::Kind::Own)
        return message.time.str();
    return (message.sendUserName.str() + "  " + message.time.str()).trimmed();
}

int UIMessageItem::layOut(int width) {
    QTextDocument& document = m_text.document();
    const int extra = m_text.written().hasFaceMarks ? FACE_MARK_ROOM : 0;
    if (m_row->kind == ChatRow::Kind::System) {
        document.setTextWidth(std::max(1, width - 2 * PAD_X));
        const int height = int(std::ceil(document.size().height())) + extra;
        m_textRect = QRect(PAD_X, theme::SPACE_TINY, width - 2 * PAD_X, height);
        m_bubbleRect = m_headRect = m_captionRect = {};
        return height + 2 * theme::SPACE_TINY;
    }
    const bool isOwn = m_row->kind == ChatRow::Kind::Own;
    const int room = width - HEAD_SIZE - theme::SPACE_SMALL;
    const int maxText = std::max(1, int(room * BUBBLE_SHARE) - 2 * PAD_X);
    document.setTextWidth(-1);
    document.setTextWidth(std::min(maxText, int(std::ceil(document.idealWidth())) + 1));
    const QSize textSize(int(std::ceil(document.textWidth())), int(std::ceil(document.size().height())) + extra);

    m_headRect = QRect(isOwn ? width - HEAD_SIZE : 0, 0, HEAD_SIZE, HEAD_SIZE);
    const int left = isOwn ? 0 : HEAD_SIZE + theme::SPACE_SMALL;
    m_captionRect = QRect(left, 0, room, CAPTION_HEIGHT);
    const int bubbleWidth = textSize.width() + 2 * PAD_X;
    const int bubbleLeft = isOwn ? width - HEAD_SIZE - theme::SPACE_SMALL - bubbleWidth : left;
    m_bubbleRect = QRect(bubbleLeft, CAPTION_HEIGHT + 2, bubbleWidth, textSize.height() + 2 * PAD_Y);
    m_textRect = QRect(m_bubbleRect.topLeft() + QPoint(PAD_X, PAD_Y), textSize);
    return std::max(HEAD_SIZE, m_bubbleRect.bottom() + 1);
}

void UIMessageItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_row->kind != ChatRow::Kind::System) {
        const bool isOwn = m_row->kind == ChatRow::Kind::Own;
        Avatar::paint(painter, m_headRect, {}, m_head);
        painter.setFont(theme::font(theme::FONT_SMALL));
        painter.setPen(theme::TEXT_MUTED);
        const QString shown = painter.fontMetrics().elidedText(caption(), Qt::ElideRight, m_captionRect.width());
        painter.drawText(m_captionRect, (isOwn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, shown);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isOwn ? theme::ACCENT : theme::CONTROL);
        painter.drawRoundedRect(m_bubbleRect, theme::RADIUS_LARGE, theme::RADIUS_LARGE);
    }
    painter.translate(m_textRect.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, theme::TEXT);
    m_text.document().documentLayout()->draw(&painter, context);
}

void UIMessageItem::mousePressEvent(QMouseEvent*) {
    // As everywhere in the room, a press outside the input puts the keyboard away.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
}

} // namespace parlobox
