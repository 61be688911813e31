#pragma once

#include "client/chat/Chat.h"
#include "ui/toolkit/PopupWindow.h"

class QStackedWidget;

namespace parlobox {

class FacePictures;
class IconButton;
class Placeholder;
class ScrollerUtil;
class TextBox;
class UIButton;
class UIFacePanel;
class UIFaceWin;
class UIMessageItem;

/// The rows of the chat, oldest first, laid out by their own rules.
class MessageList : public QWidget {
    Q_OBJECT

public:
    explicit MessageList(QWidget* parent = nullptr) : QWidget(parent) {}

    void add(UIMessageItem* item);
    void remove(const ChatRowPtr& row);
    void clear();
    const std::vector<UIMessageItem*>& items() const { return m_items; }
    void relayout();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    std::vector<UIMessageItem*> m_items;
    int m_laidOutWidth = -1;
};

/// The room's chat: the conversation, the emoticons, and the input. It opens and closes as the chat says.
class UIMessageWin : public PopupWindow {
    Q_OBJECT

public:
    UIMessageWin(PopupLayer& layer, Core& core, Chat& chat);

    FacePictures* const faces;
    MessageList* const msgBox;
    TextBox* const content;
    UIButton* const btnSend;
    IconButton* const faceButton;
    UIFacePanel* const faceBox;

    void sendMessage();
    void insertFace(const QString& faceCode);
    /// Opens the emoticons as a pop-up above `anchor`, `dx` left of it and `dy` higher. No control offers it.
    void showFace(QWidget* anchor, int dx, int dy);
    UIFaceWin* uiFaceWin() const;

    /// On iOS the window moves to the top while the soft keyboard is up.
    bool skFlag() const { return m_skFlag; }

protected:
    QPoint placement(QSize size) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeInputRow();
    void addRow(const ChatRowPtr& row);
    void scrollToEnd();
    void keepWithinLimit();
    void showNotice(const QString& key, bool isError);
    void setSoftKeyboard(bool up);

    Core& m_core;
    Chat& m_chat;
    ScrollerUtil* m_msgScroller;
    Placeholder* m_empty;
    QStackedWidget* m_chatContentBox;
    Label* m_notice;
    Label* m_counter;
    Observable<bool> m_showFaceFlag;
    Observable<bool> m_offline;
    QPointer<UIFaceWin> m_uiFaceWin;
    bool m_skFlag = false;
};

} // namespace parlobox
