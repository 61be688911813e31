#include "client/chat/Message.h"

#include <QDebug>

namespace parlobox {

MessagePtr Message::parseObject(const Value& record) {
    auto message = std::make_shared<Message>();
    assign(*message, record);
    return message;
}

QString Message::print() const {
    const std::pair<const char*, QString> shown[] = {
        {"messageSID", QString::number(messageSID)},
        {"sendUserID", sendUserID},
        {"sendUserKey", sendUserKey},
        {"sendUserName", sendUserName},
        {"acceptUserID", acceptUserID},
        {"acceptUserKey", acceptUserKey},
        {"acceptUserName", acceptUserName},
        {"content", content},
        {"messageType", messageType},
        {"messageAction", messageAction},
        {"faceWord", faceWord},
    };
    QStringList lines;
    for (const auto& [name, value] : shown)
        lines.append(QString("%1:%2").arg(name, value));
    const QString text = lines.join('\n');
    qDebug().noquote() << text;
    return text;
}

} // namespace parlobox
