#include "client/chat/Chat.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"

#include <algorithm>

namespace parlobox {

namespace {

bool isSameMessage(const Message& shown, const Message& deleted) {
    if (deleted.messageSID != 0 && shown.messageSID == deleted.messageSID)
        return true;
    // The sender's own row never learns its serial number.
    return !deleted.messageRnd.isEmpty() && shown.messageRnd == deleted.messageRnd &&
           shown.sendUserID == deleted.sendUserID;
}

} // namespace

Chat::Chat(Core& core) : m_core(core) {
    core.bus.handle(MessageEvent::MESSAGE_EVENT, this, &Chat::onMessage);
    core.bus.handle(MessageEvent::DELETE_MESSAGE_EVENT, this, &Chat::onDeleteMessage);
    core.bus.handle(ForbidPrivateChatEvent::FORBID_PRIVATE_CHAT_EVENT, this, &Chat::onForbidPrivateChat);
    connect(&core.notices, &Notices::systemLine, this, &Chat::setSystemItemRenderer);
    // The window belongs to the room; its lines stay until the next entry.
    connect(&core.stay, &Stay::ended, this, &Chat::close);
}

void Chat::show() {
    isOpen = true;
    newMessageCount = 0;
}

void Chat::close() {
    isOpen = false;
}

bool Chat::maySend() const {
    const User& self = m_core.model.self();
    if (self.isServer())
        return true;
    return m_core.model.room().limitAllMessageFlag() != 1 && self.limitMessageFlag() != 1;
}

int Chat::messageMaxChars() const {
    return std::max(1, m_core.model.config.messageMaxChars);
}

Chat::SendResult Chat::sendMessage(const QString& text) {
    if (text.isEmpty())
        return SendResult::Empty;
    if (!maySend())
        return SendResult::Banned;
    // Shown as sent, it would be lost without a word.
    if (!m_core.bus.canSend())
        return SendResult::Offline;
    const MessagePtr message = buildMessage(text.left(messageMaxChars()));
    m_core.bus.dispatch(MessageEvent::MESSAGE_EVENT, MessageEvent{message});
    setMessageMyItemRenderer(message);
    m_core.proxy.httpSaveChatProxy(toValue(*message), m_core.stay.scope());
    return SendResult::Sent;
}

MessagePtr Chat::buildMessage(const QString& content) const {
    const QmliveModelLocator& model = m_core.model;
    const User& self = model.self();
    const UserPtr all = m_core.getAll();
    auto message = std::make_shared<Message>();
    message->sendUserID = self.id();
    message->sendUserKey = self.headImg();
    message->sendUserName = self.name();
    message->sendUserType = self.userType();
    message->sendRoomAdmin = self.roomAdmin();
    message->sendIp = self.userIP();
    message->acceptUserID = all->id();
    message->acceptUserKey = "";
    message->acceptUserName = all->name();
    message->acceptUserType = all->userType();
    message->acceptRoomAdmin = all->roomAdmin();
    message->content = content;
    message->messageType = privateChatFlag ? Message::MESSAGE_TYPE_PRIVATE : Message::MESSAGE_TYPE_PUBLIC;
    message->messageAction = Message::MESSAGE_ACTION_SAY;
    message->time = m_core.clock.now().toString("HH:mm:ss");
    message->messageRnd = 'm' + message->time.str() + QString::number(int(m_core.random.fraction() * 10000));
    const bool waitsForApproval = self.roomAdmin() == 0 && model.room().approvalChatFlag() == 1;
    message->approvalFlag = waitsForApproval ? 0 : 2;
    const ChatFont& font = model.font;
    message->fontObj =
        Object{{"font", font.fontFamily},   {"size", font.fontSize},           {"bold", font.fontWeight},
               {"italic", font.fontItalic}, {"underline", font.fontUnderline}, {"color", font.fontColor}};
    return message;
}

void Chat::setSystemItemRenderer(const QString& text) {
    if (m_core.model.settings.shieldSystemInfoFlag())
        return;
    append({ChatRow::Kind::System, nullptr, m_core.lang.getString("Public_System") + text});
}

void Chat::setMessageMyItemRenderer(const MessagePtr& message) {
    append({ChatRow::Kind::Own, message, message->content});
}

void Chat::setMessageItemRenderer(const MessagePtr& message) {
    append({ChatRow::Kind::Other, message, message->content});
    newMessageCount = isOpen() ? 0 : newMessageCount() + 1;
}

void Chat::append(ChatRow row) {
    if (++m_cntMessageWin > ROW_LIMIT && !m_rows.empty()) {
        const ChatRowPtr oldest = m_rows.front();
        m_rows.pop_front();
        --m_cntMessageWin;
        emit rowRemoved(oldest);
    }
    m_rows.push_back(std::make_shared<const ChatRow>(std::move(row)));
    emit rowAdded(m_rows.back());
}

void Chat::clearChatContent() {
    m_cntMessageWin = 0;
    m_rows.clear();
    emit cleared();
}

void Chat::enterRoom() {
    clearChatContent();
    newMessageCount = 0;
    m_showMessageDataFlag = false;
}

void Chat::showMessageList(const Value& roomMessageList) {
    // A reconnect brings the snapshot again, and its history is already on screen.
    if (std::exchange(m_showMessageDataFlag, true))
        return;
    std::vector<MessagePtr> messages;
    for (const Value& record : roomMessageList.items())
        messages.push_back(Message::parseObject(record));
    std::ranges::stable_sort(messages, {}, &Message::messageSID);
    for (const MessagePtr& message : messages)
        setMessageItemRenderer(message);
}

void Chat::onMessage(const Value& serverObject) {
    const Value& received = serverObject["message"];
    if (received.isAbsent())
        return;
    auto message = std::make_shared<Message>();
    PropertyUtil::copy(*message, received);
    // Objects have no text form, so the copy rule would lose the font.
    if (received["fontObj"].isObject())
        message->fontObj = received["fontObj"];
    if (m_core.model.isSelf(message->sendUserID))
        return;
    if (message->isSystem())
        setSystemItemRenderer(message->content);
    else
        setMessageItemRenderer(message);
}

void Chat::onDeleteMessage(const Value& serverObject) {
    const MessagePtr deleted = Message::parseObject(serverObject["message"]);
    const auto found = std::ranges::find_if(
        m_rows, [&](const ChatRowPtr& row) { return row->message && isSameMessage(*row->message, *deleted); });
    if (found == m_rows.end())
        return;
    const ChatRowPtr row = std::move(*found);
    m_rows.erase(found);
    --m_cntMessageWin;
    emit rowRemoved(row);
}

void Chat::onForbidPrivateChat(const ForbidPrivateChatNotice& notice) {
    m_core.model.room().forbidPrivateChatFlag = notice.forbidPrivateChat;
    privateChatFlag = false;
    const char* key = notice.forbidPrivateChat == 1 ? "ForbidPrivateChatHandlerCommand_ForbidPrivateChat"
                                                    : "ForbidPrivateChatHandlerCommand_AllowPrivateChat";
    setSystemItemRenderer(m_core.getOperatorTitle(notice.operatorType) + m_core.lang.getString(key));
}

void Chat::loadFaces() {
    // Until some have arrived, every press asks again, even while an earlier request is under way.
    if (!faceList().isEmpty())
        return;
    faceState = FaceState::Loading;
    m_core.proxy.call({.action = "chatfaceList", .busyCursor = true}, this,
                      [this](const ProxyReply& reply) { onFaceList(reply); });
}

void Chat::onFaceList(const ProxyReply& reply) {
    if (!reply.answered()) {
        faceState = faceList().isEmpty() ? FaceState::Failed : FaceState::Loaded;
        return;
    }
    QStringList codes;
    for (const XmlElement& entry : reply.root.child("chatfaceList").children("chatface"))
        codes.append(entry.text("id"));
    faceList = codes;
    faceState = codes.isEmpty() ? FaceState::Idle : FaceState::Loaded;
}

QString Chat::faceUrl(qint64 code) const {
    return TextUtil::faceUrl(m_core.model.config.faceDir, code);
}

} // namespace parlobox
