/*
 * Puts a wall into a known room and reads back what it shows and sends. The constructor collects
 * the notices, enter() replaces the room's state and rebuilds the wall last, receive() stands in
 * for the server, and seating() and takeSent() report the outcome.
 */
#include "tests/support/wall/WallFixture.h"

namespace parlobox {

WallFixture::WallFixture() {
    model.self().roomAdmin = 1;
    model.metrics.onresizeHandler(1280, 768);
    QObject::connect(&core.notices, &Notices::toast, &wall, [this](const QString& text) { toasts << text; });
    QObject::connect(&core.notices, &Notices::systemLine, &wall, [this](const QString& text) { systemLines << text; });
}

UserPtr WallFixture::seated(const QString& id, double slot, const Text& pollingTime) {
    UserPtr user = makeUser(id, id);
    user->videoIndex = slot;
    user->pollingTime = pollingTime;
    return user;
}

void WallFixture::enter(double roomMode, const Text& layout, const Users& videoList) {
    Users users{model.self().copy()};
    for (const char* id : {"a", "b", "c", "d", "e", "f"})
        users.push_back(makeUser(id, id));
    model.live.userList.reset(users);
    model.room().roomMode = roomMode;
    model.room().roomLayout = model.room().videosLayout = layout;
    model.live.videoList = videoList;
    wall.reInit();
}

void WallFixture::becomeAttendee() {
    model.self().userType = User::USER_TYPE_ISUSER;
    model.self().roomAdmin = 0;
}

void WallFixture::receive(const char* red5Type, Object fields) {
    fields.set("red5Type", red5Type);
    core.bus.onRed5EventListener(fields);
}

List WallFixture::takeSent() {
    List messages;
    // A call is its method's name followed by the list of its arguments. The message is the first
    // argument, and the name is dropped.
    for (const Value& call : takeCalls())
        messages.push_back(call.items().at(1).items().at(0));
    return messages;
}

QString WallFixture::seating() {
    QStringList ids;
    // An empty cell keeps its place as "-", so the position of an id in the string tells its cell.
    for (const auto& cell : wall.currentArea()->cells())
        ids << (cell->user() ? cell->user()->id().str() : "-");
    return ids.join(' ');
}

QString idsOf(const Users& users) {
    QStringList ids;
    for (const UserPtr& user : users)
        ids << user->id();
    return ids.join(' ');
}

} // namespace parlobox
