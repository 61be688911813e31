#pragma once

#include "client/chat/Chat.h"
#include "ui/chat/ChatText.h"

#include <QWidget>

namespace parlobox {

/// One line of the chat: the user's own message at the right, another's at the left, a system line in the middle.
/// It paints itself, since a long meeting brings many of them.
class UIMessageItem : public QWidget {
    Q_OBJECT

public:
    /// A text is never lower than this.
    static constexpr int MIN_TEXT_HEIGHT = 40;

    UIMessageItem(Core& core, FacePictures& faces, ChatRowPtr row, QWidget* parent = nullptr);

    const ChatRowPtr& row() const { return m_row; }
    ChatText& text() { return m_text; }
    /// Lays the line out for a width and returns its height.
    int layOut(int width);
    /// The width at which the text wraps.
    int len() const { return m_len; }
    QRect headRect() const { return m_headRect; }
    /// Where the text lies, in the line's coordinates.
    QRect textRect() const { return m_textRect; }
    bool showsHeadPicture() const { return !m_head.isNull(); }

signals:
    /// An emoticon arrived in a size of its own, so the line wants laying out again.
    void resized();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    static QTextCharFormat formatOf(const Core& core, const ChatRow& row);
    void loadHead();
    QString caption() const;

    Core& m_core;
    ChatRowPtr m_row;
    ChatText m_text;
    QImage m_head;
    QRect m_headRect;
    QRect m_captionRect;
    QRect m_bubbleRect;
    QRect m_textRect;
    int m_len = 0;
};

} // namespace parlobox
