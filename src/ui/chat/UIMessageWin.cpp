/*
 * Builds the chat window and keeps it in step with the Chat object. Rows flow from the chat's
 * signals through addRow() into MessageList, which stacks the lines by the height each one returns
 * from layOut(). Input goes the other way: sendMessage() hands the text to the chat, and the
 * result decides whether the input is cleared or a notice appears. Visibility follows chat.isOpen,
 * and closing the window reports back through chat.close(). The emoticon panel, the notice and the
 * enabled controls hang on observable flags, so handlers set a flag and leave the widgets to the
 * bindings.
 */
#include "ui/chat/UIMessageWin.h"

#include "client/core/Core.h"
#include "ui/chat/FacePictures.h"
#include "ui/chat/UIFacePanel.h"
#include "ui/chat/UIFaceWin.h"
#include "ui/chat/UIMessageItem.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/toolkit/ScrollerUtil.h"
#include "ui/toolkit/TextField.h"

#include <QScrollBar>
#include <QStackedWidget>

namespace parlobox {

namespace {

// The width is the least the window asks for; the height is the most, and half of it the least.
constexpr QSize DESIGN_SIZE(460, 640);
/// Beside the text: the head picture and its gap, the bubble's padding, the list's margins and the scroll bar.
constexpr int AROUND_TEXT = theme::SPACE_SMALL + 4 * theme::SPACE + 2 * theme::SPACE;
/// Head pictures in design sizes.
constexpr double HEAD_DIAMETER = 110;
constexpr int ROW_SPACING = theme::SPACE;
constexpr int INPUT_HEIGHT = 64;
/// Centred, the window leaves free above it the room's top bar and the connection banner under it, which must stay
/// readable while the window is open.
constexpr int BANNER_CLEARANCE = theme::CONTROL_HEIGHT + theme::SPACE_SMALL;

} // namespace

void MessageList::add(UIMessageItem* item) {
    item->setParent(this);
    // setParent() hides a widget, so the line must be shown again after it.
    item->show();
    m_items.push_back(item);
    // An emoticon that changes a line's height shifts all the lines below it, so the whole list is
    // laid out again.
    connect(item, &UIMessageItem::resized, this, &MessageList::relayout);
    relayout();
}

void MessageList::remove(const ChatRowPtr& row) {
    const auto found = std::ranges::find(m_items, row, &UIMessageItem::row);
    if (found == m_items.end())
        return;
    delete *found;
    // The pointer must leave the list before relayout(), which calls into every item it finds
    // there.
    m_items.erase(found);
    relayout();
}

void MessageList::clear() {
    for (UIMessageItem* item : m_items)
        delete item;
    m_items.clear();
    relayout();
}

void MessageList::resizeEvent(QResizeEvent*) {
    // Line heights depend on the width alone, so a change of height needs no new layout.
    if (width() != m_laidOutWidth)
        relayout();
}

void MessageList::relayout() {
    // Noted before the resize() at the end, so that the resize event it causes finds the same
    // width and does not start another layout.
    m_laidOutWidth = width();
    const int lineWidth = std::max(1, width() - 2 * theme::SPACE);
    int y = theme::SPACE;
    for (UIMessageItem* item : m_items) {
        const int height = item->layOut(lineWidth);
        item->setGeometry(theme::SPACE, y, lineWidth, height);
        y += height + ROW_SPACING;
    }
    setMinimumHeight(y);
    // The scroller follows a resize at once, so the end is known straight away.
    resize(width(), std::max(y, height()));
}

UIMessageWin::UIMessageWin(PopupLayer& layer, Core& core, Chat& chat)
    : PopupWindow(layer, {core.lang, "UIMessageWin_Title"}),
      faces(new FacePictures(core, chat, this)),
      msgBox(new MessageList),
      content(new TextBox({core.lang, "UIMessageWin_Input"}, {core.lang, "UIMessageWin_Placeholder"})),
      btnSend(new UIButton({core.lang, "UIMessageWin_Send"}, UIButton::Primary)),
      faceButton(new IconButton("emoji-smile", {core.lang, "UIMessageWin_Emoticons"})),
      faceBox(new UIFacePanel(core, chat, *faces)),
      m_core(core),
      m_chat(chat),
      m_msgScroller(new ScrollerUtil(msgBox)),
      m_empty(new Placeholder("chat-dots", {core.lang, "UIMessageWin_Empty"}, {core.lang, "UIMessageWin_EmptyDetail"})),
      m_chatContentBox(new QStackedWidget),
      m_notice((new Label({}, Label::Small))->elided()),
      m_counter(new Label({}, Label::Small)) {
    setObjectName("UIMessageWin");
    setDraggable(false);
    msgBox->setObjectName("msgBox");
    m_msgScroller->setObjectName("msgScroller");
    m_chatContentBox->setObjectName("chatContentBox");
    m_chatContentBox->addWidget(m_empty);
    m_chatContentBox->addWidget(m_msgScroller);

    auto* clear = new IconButton("trash3", {core.lang, "UIMessageWin_Clear"});
    clear->setObjectName("clearButton");
    clear->sized(UIButton::Small)->onClick([&chat] { chat.clearChatContent(); });
    addHeaderWidget(clear);

    faceBox->hide();
    setBody(column({{m_chatContentBox, 1}, faceBox, makeInputRow()}, theme::SPACE_SMALL), 0);

    // Rows the chat already holds are added first; from then on the signals bring the changes.
    for (const ChatRowPtr& row : chat.rows())
        addRow(row);
    connect(&chat, &Chat::rowAdded, this, &UIMessageWin::addRow);
    connect(&chat, &Chat::rowRemoved, this, [this](const ChatRowPtr& row) {
        msgBox->remove(row);
        // Once the last row has gone, the placeholder takes the list's place.
        m_chatContentBox->setCurrentWidget(msgBox->items().empty() ? static_cast<QWidget*>(m_empty) : m_msgScroller);
    });
    connect(&chat, &Chat::cleared, this, [this] {
        msgBox->clear();
        m_chatContentBox->setCurrentWidget(m_empty);
    });
    connect(faceBox, &UIFacePanel::faceEvent, this, &UIMessageWin::insertFace);
    // The keyboard flag is reset here too, so that the window does not reopen at the top because
    // of a focus it had earlier.
    connect(this, &Popup::closed, this, [this, &chat] {
        setSoftKeyboard(false);
        chat.close();
    });
    // Without this filter no focus event reaches setSoftKeyboard(), so on other platforms the
    // window keeps its centred place.
    if (core.model.currentPlatform == PLATFORM_IOS)
        content->installEventFilter(this);
    // Rows may have arrived while the window was closed, so it opens at the newest.
    connect(this, &Popup::opened, this, [this] { scrollToEnd(); });

    bindTo(this, [this, &metrics = core.model.metrics] {
        const int clearAbove = toInt(metrics.topHeight()) + BANNER_CLEARANCE;
        // The clearance counts twice because the window is centred. With a clearance of 100, a
        // room 900 high leaves 700 and the window takes 640; a room 600 high leaves 400, which it
        // takes. It never asks for less than 320.
        const int height = std::min(DESIGN_SIZE.height(), int(metrics.roomHeight()) - 2 * clearAbove);
        // Wide enough for a message to wrap where the model says, half the room's width, as far as the room allows.
        const int wanted = int(metrics.messageWidth()) + int(metrics.getValue(HEAD_DIAMETER)) + AROUND_TEXT;
        const int width = std::min(wanted, int(metrics.roomWidth()) - 2 * theme::SPACE_HUGE);
        setPreferredSize(std::max(width, DESIGN_SIZE.width()), std::max(height, DESIGN_SIZE.height() / 2));
    });
    // The emoticon pictures are paused while nobody can see them.
    observe(this, chat.isOpen, [this](bool open) {
        setVisible(open);
        faces->setPaused(!open);
    });
}

QWidget* UIMessageWin::makeInputRow() {
    content->setObjectName("content");
    m_notice->setObjectName("notice");
    m_counter->setObjectName("counter");
    content->setSubmitsOnEnter(true);
    content->setFixedHeight(INPUT_HEIGHT);
    btnSend->setObjectName("btnSend");
    btnSend->scaleTo(m_core.model.metrics);
    faceButton->setObjectName("faceButton");
    faceButton->setCheckable(true);

    btnSend->onClick([this] { sendMessage(); });
    connect(content, &TextBox::submitted, this, &UIMessageWin::sendMessage);
    // Any edit takes the offline notice away, as it spoke of the previous attempt to send.
    connect(content, &QPlainTextEdit::textChanged, this, [this] {
        keepWithinLimit();
        m_offline = false;
    });
    faceButton->onClick([this] {
        if (m_chat.faceList().isEmpty())
            m_chat.loadFaces();
        // Only the flag changes here; the observer below shows the panel and sets the button's
        // checked state, so both agree however the flag was changed.
        m_showFaceFlag = !m_showFaceFlag();
    });
    observe(this, m_showFaceFlag, [this](bool shown) {
        faceBox->setVisible(shown);
        faceButton->setChecked(shown);
    });

    // Whoever may not write sees why, and controls that do nothing.
    bindTo(this, [this] {
        const bool maySend = m_chat.maySend();
        content->setEnabled(maySend);
        btnSend->setEnabled(maySend);
        faceButton->setEnabled(maySend);
        // An open emoticon panel closes along with the right to write, as its button can no longer
        // close it.
        if (!maySend)
            m_showFaceFlag = false;
        // The ban goes before the offline notice when both apply.
        if (!maySend)
            showNotice("UIMessageWin_Banned", true);
        else if (m_offline())
            showNotice("UIMessageWin_Offline", true);
        else
            showNotice({}, false);
    });
    QWidget* footer = makePanel(Surface::None, row({{m_notice, 1}, m_counter}, theme::SPACE_SMALL));
    QWidget* inputs =
        makePanel(Surface::None, row({{faceButton, Qt::AlignBottom}, {content, 1}, {btnSend, Qt::AlignBottom}}));
    QWidget* box = makePanel(Surface::None, column({inputs, footer}, theme::SPACE_TINY));
    box->setObjectName("contentBox");
    box->layout()->setContentsMargins(theme::SPACE, 0, theme::SPACE, theme::SPACE);
    // Fills the counter before the first edit.
    keepWithinLimit();
    return box;
}

void UIMessageWin::showNotice(const QString& key, bool isError) {
    m_notice->setCaption(key.isEmpty() ? Caption() : Caption(m_core.lang, key));
    m_notice->setRole(isError ? Label::Error : Label::Small);
}

void UIMessageWin::keepWithinLimit() {
    const int limit = m_chat.messageMaxChars();
    const QString text = content->toPlainText();
    if (text.size() > limit) {
        // setPlainText() would emit textChanged and so call this method again from within itself.
        const QSignalBlocker quiet(content);
        content->setPlainText(text.left(limit));
        // Replacing the text puts the caret at the start, so it is moved back to where typing goes
        // on.
        content->moveCursor(QTextCursor::End);
    }
    // `text` is still the uncut text, hence the minimum: 230 characters pasted with a limit of 200
    // show "200 / 200".
    m_counter->setText(QString("%1 / %2").arg(std::min(int(text.size()), limit)).arg(limit));
}

void UIMessageWin::setSoftKeyboard(bool up) {
    // The flag takes its new value here even on the way out, and the window moves only if it
    // really changed. It must be set before placement(), which reads it.
    if (std::exchange(m_skFlag, up) == up)
        return;
    move(placement(size()));
}

QPoint UIMessageWin::placement(QSize size) const {
    const QPoint centred((parentWidget()->width() - size.width()) / 2, (parentWidget()->height() - size.height()) / 2);
    // In a parent of 1000 by 800, a window of 500 by 640 sits at (250, 80), or at (250, 0) with
    // the keyboard up.
    return m_skFlag ? QPoint(centred.x(), 0) : centred;
}

bool UIMessageWin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        setSoftKeyboard(event->type() == QEvent::FocusIn);
    // The event is only observed, then handled as usual, so the input still gets its focus.
    return PopupWindow::eventFilter(watched, event);
}

void UIMessageWin::showFace(QWidget* anchor, int dx, int dy) {
    // The pop-up is made at the first call and reused. Connecting inside this block keeps one
    // press from inserting the code several times. Should the pop-up be destroyed, the QPointer
    // turns null and the next call makes another.
    if (!m_uiFaceWin) {
        m_uiFaceWin = new UIFaceWin(layer(), m_core, m_chat, *faces);
        connect(m_uiFaceWin->faceBox, &UIFacePanel::faceEvent, this, &UIMessageWin::insertFace);
    }
    m_uiFaceWin->showAbove(anchor, dx, dy);
}

UIFaceWin* UIMessageWin::uiFaceWin() const {
    return m_uiFaceWin;
}

void UIMessageWin::sendMessage() {
    // On a phone, this puts the soft keyboard away.
    if (m_core.model.currentPlatform == PLATFORM_IOS)
        content->clearFocus();
    switch (m_chat.sendMessage(content->toPlainText())) {
    case Chat::SendResult::Sent:
        // Only a sent message leaves the input; in the other cases the text stays for another try.
        // Clearing also emits textChanged, which resets the counter and the offline notice.
        content->clear();
        break;
    case Chat::SendResult::Offline:
        m_offline = true;
        break;
    case Chat::SendResult::Empty:
    // Nothing to do for a ban, since the binding in makeInputRow() already shows it.
    case Chat::SendResult::Banned:
        break;
    }
}

void UIMessageWin::insertFace(const QString& faceCode) {
    const QString code = TextUtil::faceCodeText(faceCode);
    // A code goes in whole or not at all, since keepWithinLimit() would cut its tail. With a limit
    // of 200 and 197 characters written, a code of 3 fits and one of 4 is refused.
    if (content->toPlainText().size() + code.size() > m_chat.messageMaxChars())
        return;
    // At the end, not at the caret, so that a code is never cut in two.
    content->moveCursor(QTextCursor::End);
    content->insertPlainText(code);
    content->setFocus();
}

void UIMessageWin::addRow(const ChatRowPtr& row) {
    msgBox->add(new UIMessageItem(m_core, *faces, row));
    m_chatContentBox->setCurrentWidget(m_msgScroller);
    // Comes after add(), whose layout has by then given the list its new height.
    scrollToEnd();
}

void UIMessageWin::scrollToEnd() {
    QScrollBar* bar = m_msgScroller->verticalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace parlobox
