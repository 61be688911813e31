/*
 * Drives several clients of one classroom and compares what their walls show with what the server
 * carries. Joining and leaving keep a map from account to participant, so that manager actions can
 * find the client that joined as "host". Those actions call the host's own stage and wall objects
 * and then advance the clock, so that a check that follows sees the settled state. The
 * disagreement check puts the seating, the shown ids and the live stream names together into one
 * message.
 */
#include "StageRoom.h"

#include "client/stage/Stage.h"
#include "client/streams/StreamRules.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"

#include <algorithm>

namespace parlobox {

namespace {

// Looks the user up in the viewer's own list and gives the first word of his name in lower case. A
// user missing from that list comes out as his id.
QString nameOf(Participant& viewer, const UserPtr& user) {
    if (!user)
        return "-";
    // Accounts are what a test knows; the records carry ids.
    for (const UserList::Row& row : viewer.model().live.userList.rows())
        if (row->id() == user->id())
            return row->name().str().section(QChar(' '), 0, 0).toLower();
    return user->id().str();
}

} // namespace

Participant& StageRoom::join(const QString& account, const QString& roomID) {
    // An empty room ID leaves the classroom's room as it is, so a test names the room once, with
    // its first user.
    if (!roomID.isEmpty())
        classroom.roomID = roomID;
    Participant& participant = classroom.join(account);
    m_accounts[account] = &participant;
    return participant;
}

void StageRoom::leave(Participant& participant) {
    // The map holds bare pointers, so the entry goes before the classroom removes the participant.
    // Left behind, it would let named() return a dangling reference.
    std::erase_if(m_accounts, [&](const auto& entry) { return entry.second == &participant; });
    classroom.remove(participant);
}

void StageRoom::wait() {
    classroom.advance(10s);
}

Participant& StageRoom::host() {
    return named("host");
}

Participant& StageRoom::named(const QString& account) {
    // An account that has not joined, or has left, makes at() throw.
    return *m_accounts.at(account);
}

QString StageRoom::seating(Participant& participant) {
    Wall& wall = participant.wall;
    QStringList cells;
    // Without a current area there are two fixed tiles, so the result has two entries, such as
    // "helen -".
    if (WallArea* area = wall.currentArea()) {
        for (const auto& cell : area->cells())
            cells << nameOf(participant, cell->user());
    } else {
        cells << nameOf(participant, wall.serverVideoView.user()) << nameOf(participant, wall.micVideoView.user());
    }
    return cells.join(' ');
}

QStringList StageRoom::shownIDs(Participant& participant) {
    Wall& wall = participant.wall;
    QStringList ids;
    const auto add = [&ids](const UserPtr& user) {
        if (user && !user->id().str().contains(SUFFIX_CLONE))
            ids << user->id().str();
    };
    if (WallArea* area = wall.currentArea()) {
        for (const auto& cell : area->cells())
            add(cell->user());
    } else {
        add(wall.serverVideoView.user());
        add(wall.micVideoView.user());
    }
    ids.sort();
    return ids;
}

QStringList StageRoom::liveStreams() {
    QStringList names = classroom.server.service().video.streams()->names();
    names.sort();
    return names;
}

std::string StageRoom::disagreement() {
    std::list<Participant>& everybody = classroom.participants();
    if (everybody.empty())
        return {};
    Participant& first = everybody.front();
    std::string wrong;
    // The first client is compared with itself too, which adds nothing to the message.
    for (Participant& other : everybody) {
        if (seating(other) != seating(first))
            wrong += QString("%1 sees \"%2\", %3 \"%4\"; ")
                         .arg(other.id(), seating(other), first.id(), seating(first))
                         .toStdString();
    }
    QStringList expected;
    // One client's view is enough here, because any difference between clients is already in the
    // message.
    const QStringList shown = shownIDs(first);
    for (Participant& each : everybody)
        if (shown.contains(each.id()))
            expected << streamName(each.model(), each.self());
    expected.sort();
    // Streams start and stop on real time.
    if (!waitUntil([&] { return liveStreams() == expected; }, 15s))
        wrong += QString("live \"%1\", shown \"%2\"").arg(liveStreams().join(' '), expected.join(' ')).toStdString();
    return wrong;
}

void StageRoom::giveFloor(Participant& to) {
    host().stage.floor.onMicHandle(to.id());
    wait();
}

void StageRoom::putOnWall(Participant& who) {
    Stage& stage = host().stage;
    // Only ROOM_MODE_2 uses the venue seating; every other mode goes to the discuss seating.
    Seating& seating = stage.context.room().roomMode() == ROOM_MODE_2 ? stage.venue : stage.discuss;
    seating.hugUpVideoHandle(who.id(), "1");
    wait();
}

void StageRoom::takeOffWall(Participant& who) {
    Stage& stage = host().stage;
    Seating& seating = stage.context.room().roomMode() == ROOM_MODE_2 ? stage.venue : stage.discuss;
    seating.hugDownVideoHandle(who.id(), who.self().name());
    wait();
}

void StageRoom::changeMode(double roomMode, const QString& layout) {
    Stage& stage = host().stage;
    // ROOM_MODE_0 is requested directly and ignores the layout. The other modes are entered by
    // setting a layout on their area: index 0 for ROOM_MODE_1, otherwise index 1.
    if (roomMode == ROOM_MODE_0)
        stage.arrangement.requestTrainMode();
    else
        host().wall.areas()[roomMode == ROOM_MODE_1 ? 0 : 1]->setLayout(layout);
    wait();
}

} // namespace parlobox
