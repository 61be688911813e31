#pragma once

#include <QString>

namespace parlobox {

/// What the "roomInfo" reply says beyond the Room record. It holds until another room is looked up.
struct RoomInfo {
    double roomPwd = 0;
    double roomPwdVisitor = 0;
    QString photographSaveFolder;
    QString captureSaveFolder;
    QString recordSaveFolder;
    double uploadRoomIDFlag = 0;
    double checkDirSizeFlag = 0;
    int onlineType = 0;
    int onlineRate = 0;
    double maxVideoLayout = 0;
    double maxVideosLayout = 0;
    double limitQueueMicFlag = 0;
    double enterOnMicFlag = 0;
    double enterOnVideoMicFlag = 0;
    double enterOnVideosMicFlag = 0;
    double exitToLoginFlag = 0;

    // Worked out from the reply and the configuration.
    QString httpServlet;
    QString fileServer;
    QString fileRootDir;
    QString fserverServlet;
    double limitMobileDownloadFlag = 0;

    void fields(auto&& visit) {
        visit("roomPwd", roomPwd);
        visit("roomPwdVisitor", roomPwdVisitor);
        visit("photographSaveFolder", photographSaveFolder);
        visit("captureSaveFolder", captureSaveFolder);
        visit("recordSaveFolder", recordSaveFolder);
        visit("uploadRoomIDFlag", uploadRoomIDFlag);
        visit("checkDirSizeFlag", checkDirSizeFlag);
        visit("onlineType", onlineType);
        visit("onlineRate", onlineRate);
        visit("maxVideoLayout", maxVideoLayout);
        visit("maxVideosLayout", maxVideosLayout);
        visit("limitQueueMicFlag", limitQueueMicFlag);
        visit("enterOnMicFlag", enterOnMicFlag);
        visit("enterOnVideoMicFlag", enterOnVideoMicFlag);
        visit("enterOnVideosMicFlag", enterOnVideosMicFlag);
        visit("exitToLoginFlag", exitToLoginFlag);
    }
};

} // namespace parlobox
