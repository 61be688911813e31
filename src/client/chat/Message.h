#pragma once

#include "client/core/Fields.h"

namespace parlobox {

struct Message;
using MessagePtr = std::shared_ptr<Message>;

/// One chat line of a room, as it travels on the chat connection, in the snapshot and in the archive.
struct Message {
    static constexpr char MESSAGE_TYPE_PUBLIC[] = "public";
    static constexpr char MESSAGE_TYPE_PRIVATE[] = "private";
    static constexpr char MESSAGE_TYPE_SYS[] = "sys";
    static constexpr char MESSAGE_TYPE_INVITATION[] = "invitation";
    static constexpr char MESSAGE_TYPE_BROADCAST[] = "broadcast";
    static constexpr char MESSAGE_ACTION_SAY[] = "sayAction";
    static constexpr char MESSAGE_ACTION_FUNWORDE[] = "funWordAction";
    static constexpr char MESSAGE_ACTION_INVITE[] = "inviteAction";
    static constexpr char MESSAGE_ACTION_ACCEPT[] = "acceptAction";
    static constexpr char MESSAGE_ACTION_REJECT[] = "rejectAction";
    static constexpr char MESSAGE_ACTION_EXIT[] = "exitAction";
    static constexpr char MESSAGE_ACTION_AUTO_EXIT[] = "autoExitAction";
    /// The sender of the service's own lines.
    static constexpr char SEND_USER_ID_SYS[] = "sendUserIDSys";
    static constexpr char SEND_USER_NAME_SYS[] = "系统";

    /// The room's serial number; the history is in its order.
    int messageSID = 0;
    Text sendUserID = "";
    Text sendUserKey = ""; ///< The sender's head picture.
    Text sendUserName = "";
    double sendUserSex = 0;
    Text sendUserType = "";
    double sendRoomAdmin = 0;
    double sendPurview = 0;
    Text sendIp = "";
    Text acceptUserID = ""; ///< "0" is everybody.
    Text acceptUserKey = "";
    Text acceptUserName = "";
    double acceptUserSex = 0;
    Text acceptUserType = "";
    double acceptRoomAdmin = 0;
    double acceptPurview = 0;
    Text acceptIp = "";
    /// As typed; emoticons are written "(:|" code ")".
    Text content = "";
    Text reply = "";
    Text bold = "";
    Text messageType = MESSAGE_TYPE_PUBLIC;
    Text messageAction = MESSAGE_ACTION_SAY;
    Text faceWord = "";
    bool autoRevertFlag = false;
    /// The sender's time of day, "hh:mm:ss".
    Text time;
    /// The sender's own name for the message.
    Text messageRnd;
    /// 0 waits for a manager's approval, 2 needs none.
    double approvalFlag = 1;
    /// `font`, `size`, `bold`, `italic`, `underline` and `color`.
    Value fontObj = Object();

    /// Reads every field of its name; what is missing is 0, NaN or null by the field's kind.
    static MessagePtr parseObject(const Value& record);
    /// The fields that tell whom a message is from and to, one a line.
    QString print() const;

    bool isSystem() const { return sendUserID == SEND_USER_ID_SYS; }

    void fields(auto&& visit) {
        visit("messageSID", messageSID);
        visit("sendUserID", sendUserID);
        visit("sendUserKey", sendUserKey);
        visit("sendUserName", sendUserName);
        visit("sendUserSex", sendUserSex);
        visit("sendUserType", sendUserType);
        visit("sendRoomAdmin", sendRoomAdmin);
        visit("sendPurview", sendPurview);
        visit("sendIp", sendIp);
        visit("acceptUserID", acceptUserID);
        visit("acceptUserKey", acceptUserKey);
        visit("acceptUserName", acceptUserName);
        visit("acceptUserSex", acceptUserSex);
        visit("acceptUserType", acceptUserType);
        visit("acceptRoomAdmin", acceptRoomAdmin);
        visit("acceptPurview", acceptPurview);
        visit("acceptIp", acceptIp);
        visit("content", content);
        visit("reply", reply);
        visit("bold", bold);
        visit("messageType", messageType);
        visit("messageAction", messageAction);
        visit("faceWord", faceWord);
        visit("autoRevertFlag", autoRevertFlag);
        visit("time", time);
        visit("messageRnd", messageRnd);
        visit("approvalFlag", approvalFlag);
        visit("fontObj", fontObj);
    }
};

} // namespace parlobox
