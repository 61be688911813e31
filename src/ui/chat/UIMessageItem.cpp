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
/// A text that holds emoticon marks keeps a little room below it.
constexpr int FACE_MARK_ROOM = 4;
// Design sizes, scaled to the screen.
constexpr double HEAD_DIAMETER = 110;
constexpr double MIN_ROW_HEIGHT = 120;
constexpr double SYSTEM_MARGIN = 20;
constexpr double SYSTEM_SPACING = 12;

bool isOn(const Value& flag) {
    return flag.toNumber() == 1;
}

} // namespace

UIMessageItem::UIMessageItem(Core& core, FacePictures& faces, ChatRowPtr row, QWidget* parent)
    : QWidget(parent), m_core(core), m_row(std::move(row)), m_text(faces, m_row->content, formatOf(core, *m_row)) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // A message's line goes by the name that its sender gave the message.
    if (m_row->message)
        setObjectName(m_row->message->messageRnd.str());
    setAccessibleName(m_row->message ? m_row->message->sendUserName.str() + ": " + m_row->content : m_row->content);
    if (m_row->kind == ChatRow::Kind::System)
        m_text.document().setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    connect(&faces, &FacePictures::frameChanged, this, [this](qint64 code) {
        if (!m_text.refreshFace(code))
            return;
        if (m_text.takeResized())
            emit resized();
        else
            update(m_textRect);
    });
    loadHead();
}

QTextCharFormat UIMessageItem::formatOf(const Core& core, const ChatRow& row) {
    // Every line, a system line too, is white in the chat's own size, whatever the sender chose.
    QTextCharFormat format;
    format.setForeground(theme::TEXT);
    format.setFont(theme::font(std::max(1, int(core.model.metrics.currentFontSize()))));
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
    const Metrics& metrics = m_core.model.metrics;
    QTextDocument& document = m_text.document();
    const int extra = m_text.written().hasFaceMarks ? FACE_MARK_ROOM : 0;
    // The text wraps at its one-line width, but never beyond the model's width for a message.
    const int messageWidth = int(metrics.messageWidth()) - 5;
    document.setTextWidth(-1);
    const int oneLine = int(std::ceil(document.idealWidth())) + 1;

    if (m_row->kind == ChatRow::Kind::System) {
        const int margin = int(metrics.getValue(SYSTEM_MARGIN));
        m_len = std::max(1, std::min({oneLine, int(metrics.messageWidth()), width - margin}));
        document.setTextWidth(m_len + margin);
        const int height = int(std::ceil(document.size().height())) + extra;
        m_textRect = QRect((width - m_len - margin) / 2, 0, m_len + margin, height);
        m_bubbleRect = m_headRect = m_captionRect = {};
        return height + int(metrics.getValue(SYSTEM_SPACING));
    }
    const bool isOwn = m_row->kind == ChatRow::Kind::Own;
    const int head = std::max(1, int(metrics.getValue(HEAD_DIAMETER)));
    const int room = width - head - theme::SPACE_SMALL;
    m_len = std::max(1, std::min({oneLine, messageWidth, room - 2 * PAD_X}));
    document.setTextWidth(m_len);
    const int written = int(std::ceil(document.size().height())) + extra;
    const QSize textSize(m_len, std::max(written, MIN_TEXT_HEIGHT));

    m_headRect = QRect(isOwn ? width - head : 0, 0, head, head);
    const int left = isOwn ? 0 : head + theme::SPACE_SMALL;
    m_captionRect = QRect(left, 0, room, CAPTION_HEIGHT);
    const int bubbleWidth = textSize.width() + 2 * PAD_X;
    const int bubbleLeft = isOwn ? width - head - theme::SPACE_SMALL - bubbleWidth : left;
    m_bubbleRect = QRect(bubbleLeft, CAPTION_HEIGHT + 2, bubbleWidth, textSize.height() + 2 * PAD_Y);
    // A text lower than the least height sits in the middle of its room.
    m_textRect =
        QRect(m_bubbleRect.topLeft() + QPoint(PAD_X, PAD_Y + (textSize.height() - written) / 2), QSize(m_len, written));
    return std::max({head, int(metrics.getValue(MIN_ROW_HEIGHT)), m_bubbleRect.bottom() + 1});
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
