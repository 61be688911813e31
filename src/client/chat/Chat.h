#pragma once

#include "client/chat/ChatEvents.h"
#include "client/chat/TextUtil.h"
#include "platform/system/Observable.h"

#include <QObject>
#include <QStringList>

#include <deque>

namespace parlobox {

struct Core;
struct ProxyReply;

/// One line of the chat window.
struct ChatRow {
    enum class Kind { Own, Other, System };

    Kind kind;
    /// Null for a system line.
    MessagePtr message;
    /// A system line's whole text, its prefix included; a message's content otherwise.
    QString content;
};
using ChatRowPtr = std::shared_ptr<const ChatRow>;

/// The chat: its lines, sending, the history of the room, emoticons and the private-chat switch.
/// Its window lives as long as the client, and keeps gathering lines while it is closed.
class Chat : public QObject {
    Q_OBJECT

public:
    static constexpr int ROW_LIMIT = 100;

    enum class SendResult { Sent, Empty, Banned, Offline };
    enum class FaceState { Idle, Loading, Loaded, Failed };

    explicit Chat(Core& core);

    /// Whether the window shows; opening it counts everything as read.
    Observable<bool> isOpen;
    void show();
    void close();

    /// Other participants' lines that arrived while the window was closed.
    Observable<int> newMessageCount;
    /// Oldest first, never more than ROW_LIMIT.
    const std::deque<ChatRowPtr>& rows() const { return m_rows; }
    /// The lines that count towards the limit.
    int cntMessageWin() const { return m_cntMessageWin; }

    /// Whether the user may write now; the host may whatever the bans. Follows changes inside `bindTo`.
    bool maySend() const;
    /// Sends the text to everybody. Unless it is sent, nothing is shown and the caller keeps the text.
    SendResult sendMessage(const QString& text);
    /// Whatever the input holds, the message is cut to this.
    int messageMaxChars() const;

    void setSystemItemRenderer(const QString& text);
    void setMessageMyItemRenderer(const MessagePtr& message);
    void setMessageItemRenderer(const MessagePtr& message);
    void clearChatContent();

    /// A new entry into a room: the window starts empty and will show the room's history once.
    void enterRoom();
    /// Shows the snapshot's stored messages, in the order of their serial numbers, unless this entry has had them.
    void showMessageList(const Value& roomMessageList);

    /// The emoticons that the service offers, by code.
    Observable<QStringList> faceList;
    Observable<FaceState> faceState;
    /// Asks for the emoticons unless some have arrived.
    void loadFaces();
    QString faceUrl(qint64 code) const;

    /// Chooses the type of the messages that the user sends; nothing here sets it.
    bool privateChatFlag = false;

signals:
    void rowAdded(const parlobox::ChatRowPtr& row);
    void rowRemoved(const parlobox::ChatRowPtr& row);
    void cleared();

private:
    MessagePtr buildMessage(const QString& content) const;
    void append(ChatRow row);
    void onMessage(const Value& serverObject);
    void onDeleteMessage(const Value& serverObject);
    void onForbidPrivateChat(const ForbidPrivateChatNotice& notice);
    void onFaceList(const ProxyReply& reply);

    Core& m_core;
    std::deque<ChatRowPtr> m_rows;
    int m_cntMessageWin = 0;
    bool m_showMessageDataFlag = false;
};

} // namespace parlobox
