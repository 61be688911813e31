/*
 * Checks what shared board objects let each user change, and how large they may grow. The board
 * tests join real clients to the fixture's server and let one view write or call a method. They
 * then settle the connections and compare what the other views noted with the page they hold. The
 * bounds tests skip the network and hand requests straight to the object store, so answers can be
 * read at once. In both, notes are emptied between steps, because the expectations compare whole
 * lists.
 */
#include "devserver/media/SharedObjects.h"
#include "platform/net/SharedObject.h"
#include "tests/support/server/ServerFixture.h"

namespace parlobox::devserver {
namespace {

using rtmp::SharedObjectEvent;
using rtmp::SharedObjectMessage;
using testing::ElementsAre;
using testing::IsEmpty;
using Type = SharedObjectEvent::Type;

const QString PAGE_SLOT = "shareFileData_0";

/// A member's own board object, which notes what reaches it.
struct BoardView : SharedObject {
    explicit BoardView(WireClient& client, const QString& name = "soWhiteBoard_0", bool persistent = false)
        : SharedObject(name, persistent), client(client) {
        // Connected before the object itself is, so that the first sync after connecting is noted
        // too.
        QObject::connect(this, &SharedObject::sync, [this](const std::vector<SharedObjectChange>& changes) {
            // A change without a name is noted as its code alone, "clear", because trimming drops
            // the space; one with a name becomes "change shareFileData_0".
            for (const SharedObjectChange& change : changes)
                synced.append((change.code + ' ' + change.name).trimmed());
        });
        // The arguments are dropped, so tests can compare only which methods arrived and in what
        // order. A method outside this list leaves no note.
        for (const char* method : {"onDrawDown", "onDrawMove", "onDrawUp", "onDrawRollOut", "onDrawKeyUp", "onClear"})
            addMethod(method, [this, method](const List&) { heard.append(method); });
        connect(client.connection);
        client.sync();
    }

    /// What the client shows as the board's page.
    Value page() const { return data()[PAGE_SLOT]; }

    // Held by reference: the client must outlive the view.
    WireClient& client;
    QStringList synced;
    QStringList heard;
};

class ServerBoards : public ServerFixture {
protected:
    // Reads the room data that the client was sent, so the user type is the one given there and
    // does not follow a later change of the floor.
    Object userOf(WireClient& client) { return client.last("loadRoomDataEvent")["user"].object(); }

    static Object pageAt(const QString& filePath) {
        return {{"id", "7"},
                {"converType", "png"},
                {"fileType", "pdf"},
                {"fileName", "lesson"},
                {"filePath", filePath},
                {"url", filePath},
                {"count", 3},
                {"currentCount", 1}};
    }

    /// The first arguments of a gesture: the tool, the sender's id and his user type.
    List gesture(WireClient& client) {
        const Object user = userOf(client);
        return {"wbPen", user["id"], user["userType"], 10, 10};
    }

    /// Returns once the server has dealt with what each view sent, and all that it told them has arrived.
    static void settle(std::initializer_list<BoardView*> views) {
        // One round is not enough: with host, ann and bob, the host is synced before ann's writes
        // are known to be handled. The second round collects what they caused.
        for (int round = 0; round < 2; ++round)
            for (BoardView* view : views)
                view->client.sync();
    }

    // Empties the notes only; the data each view holds stays, so pages can still be compared
    // afterwards.
    static void clearNotes(std::initializer_list<BoardView*> views) {
        for (BoardView* view : views) {
            view->synced.clear();
            view->heard.clear();
        }
    }
};

TEST_F(ServerBoards, APupilWithoutTheFloorChangesNoBoardForAnyone) {
    BoardView host(join("host"));
    BoardView ann(join("ann"));
    BoardView bob(join("bob"));
    const Object lesson = pageAt("http://127.0.0.1/fserver/files/lesson_1.png");
    host.set(PAGE_SLOT, lesson);
    settle({&host, &ann, &bob});
    clearNotes({&host, &ann, &bob});

    ann.set(PAGE_SLOT, pageAt("http://attacker.example/page_1.png"));
    // Settled before the next attempts, so that the check below judges this one write.
    settle({&ann});
    EXPECT_EQ(ann.page(), Value(lesson)) << "the writer is shown the kept page again";
    ann.send("onDrawDown", gesture(ann.client));
    ann.send("onClear", {userOf(ann.client)["id"]});
    // Emptying the slot is tried in two ways, by removing it and by setting it to null, with an
    // unknown slot in between.
    ann.remove(PAGE_SLOT);
    ann.set("shareFileData_1", lesson);
    ann.set(PAGE_SLOT, nullptr);
    settle({&host, &ann, &bob});

    // Empty notes say more than an equal page: a change that was passed on and then undone would
    // show here.
    for (BoardView* other : {&host, &bob}) {
        EXPECT_THAT(other->synced, IsEmpty());
        EXPECT_THAT(other->heard, IsEmpty());
        EXPECT_EQ(other->page(), Value(lesson));
    }
    EXPECT_THAT(ann.heard, IsEmpty());
    EXPECT_EQ(ann.page(), Value(lesson));
    EXPECT_FALSE(ann.data().contains("shareFileData_1"));
    // A newcomer holds only what the server kept, so comparing all of the data also rules out
    // extra slots.
    BoardView later(join("carol"));
    settle({&later});
    EXPECT_EQ(later.data(), Object({{PAGE_SLOT, lesson}}));
}

TEST_F(ServerBoards, TheHostTheSpeakerAndAManagerWriteAndDrawForEveryone) {
    WireClient& hostClient = join("host");
    BoardView host(hostClient);
    BoardView ann(join("ann"));
    BoardView manager(join("manager"));
    BoardView bob(join("bob"));
    hostClient.send({{"red5Type", "onMicUpEvent"}, {"user", userOf(ann.client)}});
    ASSERT_EQ(hostClient.last("onMicUpEvent")["onMicUser"]["id"], idOf("ann"));

    for (BoardView* writer : {&host, &ann, &manager}) {
        // The path ends in the writer's account, so bob's page cannot pass by being left over from
        // the writer before.
        const Object page = pageAt("http://127.0.0.1/fserver/files/" + userOf(writer->client)["account"].toString());
        clearNotes({&bob});
        writer->set(PAGE_SLOT, page);
        writer->send("onDrawDown", gesture(writer->client));
        writer->send("onClear", {userOf(writer->client)["id"]});
        settle({writer, &bob});
        EXPECT_THAT(bob.synced, ElementsAre("change " + PAGE_SLOT)) << page["filePath"].toString().toStdString();
        EXPECT_THAT(bob.heard, ElementsAre("onDrawDown", "onClear"));
        EXPECT_EQ(bob.page(), Value(page));
    }

    // Without the floor the speaker is a pupil again.
    hostClient.send({{"red5Type", "onMicDownEvent"}, {"userID", idOf("ann")}});
    clearNotes({&bob});
    ann.set(PAGE_SLOT, pageAt("http://127.0.0.1/fserver/files/again"));
    ann.send("onDrawDown", gesture(ann.client));
    settle({&ann, &bob});
    EXPECT_THAT(bob.synced, IsEmpty());
    EXPECT_THAT(bob.heard, IsEmpty());
}

TEST_F(ServerBoards, AStrokeMustNameItsSenderAsHeIs) {
    WireClient& hostClient = join("host");
    BoardView host(hostClient);
    BoardView ann(join("ann"));
    BoardView bob(join("bob"));
    // With the floor ann may draw, so the refusals below rest on the arguments and not on her
    // rights.
    hostClient.send({{"red5Type", "onMicUpEvent"}, {"user", userOf(ann.client)}});
    const Value annID = idOf("ann");
    const Value hostID = idOf("host");

    // The cases vary the id, the user type and the number of arguments. Two arguments are too few
    // for a move, yet the same two are enough for the roll-out further down.
    const std::pair<const char*, List> forged[] = {
        {"onDrawDown", {"wbPen", hostID, "isServer", 10, 10}},
        {"onDrawDown", {"wbPen", annID, "isServer", 10, 10}},
        {"onDrawDown", {"wbPen", "", "isUser", 10, 10}},
        {"onDrawMove", {"wbPen", annID}},
        {"onDrawRollOut", {"wbPen", hostID}},
        {"onClear", {idOf("bob")}},
        {"onClear", {}},
        {"openFile", {"wbPen", annID, "isUser"}},
    };
    for (const auto& [method, args] : forged)
        ann.send(method, args);
    settle({&ann, &bob});
    EXPECT_THAT(bob.heard, IsEmpty());

    // The same sender gets through with her own id and type, which also shows that the refusals
    // did not cost her the connection.
    ann.send("onDrawDown", {"wbPen", annID, "isUser", 10, 10});
    ann.send("onDrawRollOut", {"wbPen", annID});
    settle({&ann, &bob});
    EXPECT_THAT(bob.heard, ElementsAre("onDrawDown", "onDrawRollOut"));
}

TEST_F(ServerBoards, NoClientMayUseAnObjectThatNoClientNeeds) {
    WireClient& hostClient = join("host");
    WireClient& annClient = join("ann");
    // Names are matched exactly: "00" is not taken for 0, and the bare prefix is no board. The
    // host writes, so missing rights cannot explain the silence.
    for (const QString name : {"soScores", "soWhiteBoard_3", "soWhiteBoard_00", "soWhiteBoard_"}) {
        BoardView writer(hostClient, name);
        BoardView reader(annClient, name);
        writer.set("slot", 1);
        writer.send("onClear", {idOf("host")});
        settle({&writer, &reader});
        // Even the "clear" that a usable object sends on connecting is absent, so the use itself
        // was refused.
        EXPECT_THAT(writer.synced, IsEmpty()) << name.toStdString();
        EXPECT_THAT(reader.synced, IsEmpty()) << name.toStdString();
        EXPECT_THAT(reader.heard, IsEmpty()) << name.toStdString();
    }
    // Nor may the first comer make a board persistent, which would shut out everyone else.
    BoardView persistent(annClient, "soWhiteBoard_2", true);
    settle({&persistent});
    EXPECT_THAT(persistent.synced, IsEmpty());
    // The "clear" shows that the refused attempt left no persistent object behind under this name.
    BoardView board(hostClient, "soWhiteBoard_2");
    settle({&board});
    EXPECT_THAT(board.synced, ElementsAre("clear"));
}

/// The bounds hold for every application, whatever it permits.
class SharedObjectBounds : public testing::Test {
protected:
    struct Noted : SharedObjectUser {
        std::vector<std::pair<QString, SharedObjectEvent>> events;
        // Hands over the events and leaves the list empty, so each check sees only what came since
        // the last one.
        std::vector<std::pair<QString, SharedObjectEvent>> take() { return std::exchange(events, {}); }
    };

    SharedObjectBounds() {
        for (Noted* user : {&writer, &reader})
            QObject::connect(user, &SharedObjectUser::told, [user](const SharedObjectMessage& message) {
                // One message may carry several events; each is stored on its own, with the
                // object's name.
                for (const SharedObjectEvent& event : message.events)
                    user->events.emplace_back(message.name, event);
            });
    }

    void request(Noted& user, const QString& object, const SharedObjectEvent& event) {
        objects.handle(user, {object, 0, false, {event}});
    }
    void use(Noted& user, const QString& object) { request(user, object, {Type::Use}); }

    SharedObjects objects;
    Noted writer;
    Noted reader;
};

TEST_F(SharedObjectBounds, ObjectsSlotsNamesAndSizesAreBounded) {
    for (std::size_t index = 0; index < SharedObjects::MAX_OBJECTS; ++index)
        use(writer, QString("object%1").arg(index));
    use(writer, "one too many");
    use(writer, QString(SharedObjects::MAX_NAME_LENGTH + 1, 'n'));
    // The exact count also proves that the two extra requests were answered with nothing.
    EXPECT_EQ(writer.take().size(), 2 * SharedObjects::MAX_OBJECTS) << "a success and a clear for each";
    use(reader, "one too many");
    EXPECT_THAT(reader.take(), IsEmpty());

    // An object that exists can still be used when no new one fits.
    use(reader, "object0");
    reader.take();
    for (std::size_t index = 0; index < SharedObjects::MAX_SLOTS; ++index)
        request(writer, "object0", {Type::RequestChange, QString("slot%1").arg(index), {1}});
    EXPECT_EQ(reader.take().size(), SharedObjects::MAX_SLOTS);
    writer.take();

    // The characters alone fill the limit, so whatever the encoding adds puts the value over it.
    const QString big(SharedObjects::MAX_VALUE_BYTES, 'x');
    // "slot65" must be a slot that the loop above did not fill, which holds while MAX_SLOTS is at
    // most 65.
    const SharedObjectEvent refused[] = {
        {Type::RequestChange, "slot65", {1}},
        {Type::RequestChange, "slot0", {big}},
        {Type::Send, "draw", {big}},
        {Type::Send, QString(SharedObjects::MAX_NAME_LENGTH + 1, 'm'), {}},
    };
    for (const SharedObjectEvent& event : refused)
        request(writer, "object0", event);
    EXPECT_THAT(reader.take(), IsEmpty());
    EXPECT_EQ(objects.data("object0").size(), SharedObjects::MAX_SLOTS);
    EXPECT_EQ(objects.data("object0")["slot0"], 1);
    // The writer's own client took the changes at once, and is given back what is kept.
    using Told = std::pair<QString, SharedObjectEvent>;
    // Four requests were refused but two answers come: a refused call changed no data, so there is
    // nothing to give back. The unknown slot is removed, and slot0 returns to 1.
    EXPECT_THAT(writer.take(),
                ElementsAre(Told{"object0", {Type::Removed, "slot65"}}, Told{"object0", {Type::Change, "slot0", {1}}}));

    request(writer, "object0", {Type::RequestChange, "slot1", {QString(1000, 'y')}});
    request(writer, "object0", {Type::Send, "draw", {1, 2}});
    EXPECT_EQ(reader.take().size(), 2u) << "a change of a kept slot and a small message pass";
}

} // namespace
} // namespace parlobox::devserver
