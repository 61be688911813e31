/*
 * Turns the XML of a room lookup into the model's current room, its RoomInfo and the own user's
 * role. Values the reply lacks come from the web configuration or from fixed defaults. The room is
 * completed first, because RoomInfo copies its addresses from it. Both entry points write straight
 * into the model that is passed in.
 */
#include "client/session/RoomLookup.h"

#include "client/core/QmliveModelLocator.h"
#include "client/core/StringUtil.h"
#include "client/session/WebConfig.h"

namespace parlobox {

namespace {

constexpr char DEFAULT_ROOM_LAYOUT[] = "6";
constexpr char DEFAULT_VIDEOS_LAYOUT[] = "6";

QString orElse(const QString& text, const QString& fallback) {
    return text.isEmpty() ? fallback : text;
}

// Zero counts as missing here, so a setting read through this cannot be set to 0.
double orElse(double number, double fallback) {
    return number == 0 ? fallback : number;
}

/// The address up to the "run" in its path.
QString servletOf(const QString& fileServer) {
    // The search starts behind the host, so that a "run" in the host name is not taken for the
    // path: "//host/fserver/run" gives "//host/fserver/". Without a path, or without "run" in it,
    // the result is empty.
    const auto path = fileServer.indexOf('/', fileServer.contains("//") ? fileServer.indexOf("//") + 2 : 0);
    const auto run = path < 0 ? -1 : fileServer.indexOf("run", path);
    return run < 0 ? QString() : fileServer.first(run);
}

void completeAddresses(Room& room, const XmlElement& element, const XmlElement& webConfig) {
    room.httpRecord = orElse(element.cleanText("httpRecord"), webConfig.cleanText("httpRecord"));
    const QString ownServer = element.cleanText("fileServer");
    // A room with its own file server gets a root directory derived from that address, so that
    // both point to the same server; the configured root serves only rooms without one. An
    // explicit fileRootDir still wins over either.
    const QString usualRoot =
        ownServer.isEmpty() ? webConfig.cleanText("fileRootDir") : replaceFirst(ownServer, "/fserver/run", "/fserver/");
    room.fileServer = orElse(ownServer, webConfig.cleanText("fileServer"));
    room.fileRootDir = orElse(element.cleanText("fileRootDir"), usualRoot);
}

void completeValues(Room& room, const XmlElement& element) {
    room.wbScale = 1;
    room.ssScale = -1;
    room.listenFlag = element.whole("listenFlag");
    room.listenTime = orElse(element.whole("listenTime"), 60);
    room.pollingLength = orElse(element.whole("pollingLength"), 60);
    // Tested as text, unlike the times above: a missing value becomes 1, but an explicit 0 stays
    // 0.
    room.videosTile = element.cleanText("videosTile").isEmpty() ? 1 : element.whole("videosTile");
    room.rightWidth = 322;
    room.defaultRightWidth = 322;
    room.roomLayout = orElse(element.cleanText("roomLayout"), DEFAULT_ROOM_LAYOUT);
    room.videosLayout = orElse(element.cleanText("videosLayout"), DEFAULT_VIDEOS_LAYOUT);
    room.limitAllVideoFlag = element.number("limitAllVideoFlag");
}

RoomInfo readRoomInfo(const Room& room, const XmlElement& element, const XmlElement& webConfig) {
    RoomInfo info;
    // Fills each field from the child element of the same name; the lines below then replace empty
    // or zero values.
    info.fields([&](const char* name, auto& field) { assign(field, element.cleanText(name)); });
    info.maxVideoLayout = orElse(info.maxVideoLayout, 9);
    info.maxVideosLayout = orElse(info.maxVideosLayout, 25);
    info.limitMobileDownloadFlag = 1;
    info.httpServlet = orElse(element.cleanText("httpServlet"), webConfig.cleanText("http_servlet"));
    // These must come from the completed room, as the element itself may lack them.
    info.fileServer = room.fileServer();
    info.fileRootDir = room.fileRootDir();
    info.fserverServlet = servletOf(info.fileServer);
    return info;
}

} // namespace

void adoptRoom(QmliveModelLocator& model, const XmlElement& element) {
    // The reset has to come first, or it would wipe the overrides of the new room.
    resetConfiguration(model);
    model.config.applyRoomOverrides(element);

    const RoomPtr room = Room::parseObject(element);
    completeAddresses(*room, element, model.webConfig);
    completeValues(*room, element);
    // Outside the desktop, a path that starts with a slash is completed with the configured room
    // address.
    if (model.currentPlatform != PLATFORM_DESKTOP && room->loginImageURL().str().startsWith('/'))
        room->loginImageURL = model.webConfig.cleanText("http_room") + room->loginImageURL().str();

    model.roomInfo = readRoomInfo(*room, element, model.webConfig);
    // Set last, when the configuration and roomInfo already belong to the new room.
    model.live.currentRoom = room;
}

void adoptRole(QmliveModelLocator& model, const XmlElement& element) {
    const UserPtr inRoom = User::parseObject(element);
    User& self = model.self();
    // A host is made administrator whatever the element's roomAdmin says; any other user keeps the
    // value from the element.
    self.userType = inRoom->isServer() ? User::USER_TYPE_ISSERVER : Text(User::USER_TYPE_ISUSER);
    self.roomAdmin = inRoom->isServer() ? 1 : inRoom->roomAdmin();
    self.purviewFlag = self.roomAdmin();
}

} // namespace parlobox
