#pragma once

#include "client/core/Fields.h"

namespace parlobox {

class XmlElement;

inline constexpr double ROOM_MODE_0 = 0; ///< Train: the host and one speaker.
inline constexpr double ROOM_MODE_1 = 1; ///< Discuss: a small wall beside the whiteboard.
inline constexpr double ROOM_MODE_2 = 2; ///< Venue: a wall that fills the room.

struct Room;
using RoomPtr = std::shared_ptr<Room>;

/// A room's settings and live state.
struct Room {
    Observable<Text> id = "";
    Observable<Text> name = "";
    Observable<Text> roomName = "";
    Observable<double> roomMaxUsers;
    Observable<double> discussFlag;
    Observable<double> videosFlag;
    Observable<double> roomMode;
    Observable<Text> roomLayout = "";   ///< Cells of the Discuss wall.
    Observable<Text> videosLayout = ""; ///< Cells of the Venue wall.
    Observable<Text> currentNavigator = "";
    Observable<double> videosTile;
    Observable<double> autoMic;
    Observable<double> roomMicNO;
    Observable<double> synch;
    Observable<double> bandwidthMode;
    Observable<double> lock;
    Observable<double> sysLock;
    Observable<double> dibbling;
    Observable<double> callFlag;
    Observable<double> downloadFlag = 1;
    Observable<double> visitor;
    Observable<double> showReg;
    Observable<double> forbidPrivateChatFlag;
    Observable<Text> rtmptChat = "";
    Observable<Text> rtmptVideo = "";
    Observable<Text> rtmptRecord = "";
    Observable<Text> httpRecord = "";
    Observable<Text> fileServer = "";
    Observable<Text> fileRootDir = "";
    Observable<Text> photographURL = "";
    Observable<Text> photographPath = "";
    Observable<Text> note = "";
    Observable<Text> loginImageURL = "";
    Observable<double> screenWidth = 640;
    Observable<double> screenHeight = 480;
    Observable<double> wbCurrentTab;
    Observable<double> wbScale; ///< A factor; -1 fits the width, -2 the page.
    Observable<double> ssScale;
    Observable<double> limitAllVideoFlag;
    Observable<double> limitAllAudioFlag;
    Observable<double> limitAllMessageFlag;
    Observable<double> showCustomerInRoom;
    Observable<double> bufferTime; ///< Seconds, as are pollingLength and listenTime.
    Observable<Text> endRoomTime = "";
    Observable<Text> creator = "";
    Observable<double> rightWidth;
    Observable<double> defaultRightWidth;
    Observable<double> switchVideoFlag;
    Observable<double> monitoringFlag;
    Observable<double> pollingFlag;
    Observable<double> pollingLength;
    Observable<double> listenFlag;
    Observable<double> listenTime;
    Observable<Text> zoomUserID = "";
    Observable<double> ssVideoFlag; ///< 1 keeps the cameras on while a screen is shared.
    Observable<double> hwVideoFlag; ///< The same for a handwriting board.
    Observable<double> onlyToAdminChatFlag;
    Observable<double> approvalChatFlag;
    Observable<Text> rollcallID = "";
    Observable<Text> rollcallName = "";
    Observable<double> saveChatFlag;
    Observable<double> allowFreeMicFlag;

    /// Never null: an absent record gives the defaults.
    static RoomPtr parseObject(const Value& record);
    static RoomPtr parseObject(const XmlElement& element);

    void fields(auto&& visit) {
        visit("id", id);
        visit("name", name);
        visit("roomName", roomName);
        visit("roomMaxUsers", roomMaxUsers);
        visit("discussFlag", discussFlag);
        visit("videosFlag", videosFlag);
        visit("roomMode", roomMode);
        visit("roomLayout", roomLayout);
        visit("videosLayout", videosLayout);
        visit("currentNavigator", currentNavigator);
        visit("videosTile", videosTile);
        visit("autoMic", autoMic);
        visit("roomMicNO", roomMicNO);
        visit("synch", synch);
        visit("bandwidthMode", bandwidthMode);
        visit("lock", lock);
        visit("sysLock", sysLock);
        visit("dibbling", dibbling);
        visit("callFlag", callFlag);
        visit("downloadFlag", downloadFlag);
        visit("visitor", visitor);
        visit("showReg", showReg);
        visit("forbidPrivateChatFlag", forbidPrivateChatFlag);
        visit("rtmptChat", rtmptChat);
        visit("rtmptVideo", rtmptVideo);
        visit("rtmptRecord", rtmptRecord);
        visit("httpRecord", httpRecord);
        visit("fileServer", fileServer);
        visit("fileRootDir", fileRootDir);
        visit("photographURL", photographURL);
        visit("photographPath", photographPath);
        visit("note", note);
        visit("loginImageURL", loginImageURL);
        visit("screenWidth", screenWidth);
        visit("screenHeight", screenHeight);
        visit("wbCurrentTab", wbCurrentTab);
        visit("wbScale", wbScale);
        visit("ssScale", ssScale);
        visit("limitAllVideoFlag", limitAllVideoFlag);
        visit("limitAllAudioFlag", limitAllAudioFlag);
        visit("limitAllMessageFlag", limitAllMessageFlag);
        visit("showCustomerInRoom", showCustomerInRoom);
        visit("bufferTime", bufferTime);
        visit("endRoomTime", endRoomTime);
        visit("creator", creator);
        visit("rightWidth", rightWidth);
        visit("defaultRightWidth", defaultRightWidth);
        visit("switchVideoFlag", switchVideoFlag);
        visit("monitoringFlag", monitoringFlag);
        visit("pollingFlag", pollingFlag);
        visit("pollingLength", pollingLength);
        visit("listenFlag", listenFlag);
        visit("listenTime", listenTime);
        visit("zoomUserID", zoomUserID);
        visit("ssVideoFlag", ssVideoFlag);
        visit("hwVideoFlag", hwVideoFlag);
        visit("onlyToAdminChatFlag", onlyToAdminChatFlag);
        visit("approvalChatFlag", approvalChatFlag);
        visit("rollcallID", rollcallID);
        visit("rollcallName", rollcallName);
        visit("saveChatFlag", saveChatFlag);
        visit("allowFreeMicFlag", allowFreeMicFlag);
    }
};

/// One video server that a room offers.
struct LineOption {
    Observable<Text> title = "";
    Observable<Text> rtmp = "";
    Observable<Text> speed = "";
    Observable<double> bytesLoaded;
    Observable<double> flag;

    void fields(auto&& visit) {
        visit("title", title);
        visit("rtmp", rtmp);
        visit("speed", speed);
        visit("bytesLoaded", bytesLoaded);
        visit("flag", flag);
    }
};

extern template Value toValue(const Room&);

} // namespace parlobox
