#pragma once

#include "client/core/Configuration.h"
#include "client/core/Deployment.h"
#include "client/core/Metrics.h"
#include "client/core/Room.h"
#include "client/core/RoomInfo.h"
#include "client/core/Settings.h"
#include "client/core/ShareFile.h"
#include "client/core/UserList.h"
#include "client/core/XmlElement.h"

namespace parlobox {

class NetConnection;

inline constexpr char QM_VERSION[] = "1.0.0";

// Platform codes. No build reports PLATFORM_SAVE_DIALOG, but several rules ask for it.
inline constexpr char PLATFORM_DESKTOP[] = "0";
inline constexpr char PLATFORM_SAVE_DIALOG[] = "1";
inline constexpr char PLATFORM_ANDROID[] = "2";
inline constexpr char PLATFORM_IOS[] = "3";

enum ViewState {
    STATE_VIEW_INITIALIZE,
    STATE_VIEW_LOGIN,
    STATE_VIEW_ROOM,
    STATE_VIEW_IE,
    STATE_VIEW_ROOMPASSWORD,
    STATE_VIEW_CONNECTERROR
};

/// The panels of the room's `tabStack`, of which one shows.
enum class Panel { WhiteBoard, ShareScreen, Handwrite, Player };

/// The "appData" reply.
struct AppData {
    QString encodeChineseFlag;
    double showLangFlag = 0;
    double showVisitorFlag = 0;
    double upgradeIosFlag = 0; ///< 1 enters through the login screen, anything else through the portal.
    QString ieUrl;
};

/// Who wants to enter which room: from the launch text, the portal or the login screen.
struct LaunchValues {
    Observable<QString> roomID;
    Observable<QString> account;
    QString password;
    double visitorFlag = 0;
    double encryptPwdFlag = 0;
    QString userParameter;
    QString roomPassword;
    QString backUrl;
    Observable<QString> server; ///< The chosen configuration server; "" is the built-in one.
};

/// The running room, as far as several features share it.
struct LiveRoom {
    Observable<UserPtr> currentUser;
    Observable<RoomPtr> currentRoom;
    Observable<UserPtr> currentServerUser;
    Observable<UserPtr> currentMicUser;
    Observable<UserPtr> currentShareScreenUser;
    Observable<UserPtr> currentServerHandwrite;
    Observable<UserPtr> currentMicHandwrite;
    Observable<ShareFilePtr> currentShareFile;
    UserList userList;
    Users videoList; ///< Who is on the wall, each with his `videoIndex`.

    Observable<bool> shareScreenFlag;
    Observable<bool> cbBandwidthMode; ///< Sound only.
    Observable<bool> switchVideoFlag; ///< The speaker has the large Train tile.
    Observable<bool> wbControlEnabled;
    Observable<double> bufferTime;
    Observable<int> videosTile; ///< 1 lets Venue cells fill their slots; otherwise they keep 4:3.
};

/// The session owns the connections; a pointer is null while its connection is not in use.
struct Connections {
    NetConnection* red5NetConnection = nullptr;
    NetConnection* publishVideoNetConnection = nullptr;
    NetConnection* videoNetConnection = nullptr; ///< For playing; also the peer-to-peer connection.
    Observable<bool> chatConnectOK;
    Observable<bool> publishVideoConnectOK;
    Observable<bool> videoConnectOK;
    bool reconnectFlag = true;
    bool checkPortFlag = true; ///< No publishing connection has succeeded yet.
    Observable<QString> red5ConnectError;

    QString rtmptVideo; ///< Resolved from the room's value; "" until then.
    QString rtmptPublishVideo;
    std::vector<LineOption> lineList;
    bool isCluster = false;
};

/// What the screens show, as far as logic decides it.
struct ViewModel {
    Observable<ViewState> currentStateIndex = STATE_VIEW_INITIALIZE;
    Observable<Panel> panel = Panel::WhiteBoard;
    Observable<bool> fullScreenFlag;
    Observable<bool> minSelfVideoFlag = true;
    Observable<bool> minVideoFlag = true;
    Observable<bool> minShareScreenFlag = true;
    Observable<bool> minHandwriteFlag = true;

    void setFullScreen() { fullScreenFlag = !fullScreenFlag(); }
};

/// One client's state. What a single feature uses lives in that feature instead.
struct QmliveModelLocator {
    Deployment deployment;
    QString currentPlatform = PLATFORM_DESKTOP;
    XmlElement webConfig; ///< For the keys that are read where they are needed.
    Configuration config;
    AppData appData;
    LaunchValues launch;
    RoomInfo roomInfo;
    LiveRoom live;
    Connections connections;
    Settings settings;
    ChatFont font;
    Metrics metrics;
    ViewModel view;

    /// The current user and room. While there is none these are blank records, so that screens need no checks.
    User& self() const { return live.currentUser() ? *live.currentUser() : m_nobody; }
    Room& room() const { return live.currentRoom() ? *live.currentRoom() : m_nowhere; }

    bool isSelf(const Text& id) const { return !id.isNull() && self().id() == id; }
    bool isSelf(const UserPtr& user) const { return user && isSelf(user->id()); }
    bool getVideoFlag(const Text& id) const;

private:
    mutable User m_nobody;
    mutable Room m_nowhere;
};

} // namespace parlobox
