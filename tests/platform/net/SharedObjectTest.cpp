/*
 * Checks that copies of a shared object on two connections agree with each other and with the
 * server, whatever encoding each connection uses. A Board logs what its handlers are told; tests
 * change slots or send messages, settle, then compare logs or data.
 */
#include "platform/net/SharedObject.h"

#include "tests/support/net/NetFixture.h"

namespace parlobox {
namespace {

using testing::ElementsAre;

/// Writes down each change with the slot's value as a handler sees it.
struct Board : SharedObject {
    explicit Board(NetConnection& connection, const QString& name = "board") : SharedObject(name) {
        // Handlers are in place before connect() below, so the first "clear" is logged too.
        QObject::connect(this, &SharedObject::sync, [this](const std::vector<SharedObjectChange>& changes) {
            for (const SharedObjectChange& change : changes)
                seen.append((change.code + ' ' + data()[change.name].toString()).trimmed());
        });
        addMethod("draw", [this](const List& args) { strokes.push_back(args); });
        connect(connection);
    }

    QStringList seen;
    List strokes;
};

class Shared : public NetFixture {
protected:
    void settle() {
        // The second trip on ann's connection fetches what bob's writes set off there.
        for (NetConnection* connection : {&ann, &bob, &ann})
            roundTrip(*connection);
    }

    NetConnection& ann = join(ObjectEncoding::Amf3);
    NetConnection& bob = join(ObjectEncoding::Amf0);
};

TEST_F(Shared, SlotsStayInStepAcrossEncodingsAndForLateJoiners) {
    Board writer(ann);
    Board unrelated(bob, "other");
    writer.set("page", "one");
    settle();
    Board reader(bob);
    settle();
    // Writing an equal value again is still announced: the writer logs a second "success one", the
    // reader a second "change one".
    writer.set("page", "one");
    settle();
    reader.set("page", "two");
    settle();
    writer.remove("page");
    settle();

    EXPECT_THAT(writer.seen, ElementsAre("clear", "success one", "success one", "change two", "delete"));
    EXPECT_THAT(reader.seen, ElementsAre("clear", "change one", "change one", "success two", "delete"));
    EXPECT_THAT(unrelated.seen, ElementsAre("clear"));
}

TEST_F(Shared, CrossingWritesEndTheSameEverywhere) {
    Board first(ann);
    Board second(bob);
    settle();

    // Both write before either hears of the other. Which one wins is left open; the two copies
    // just have to match the server's.
    first.set("page", "ann's");
    second.set("page", "bob's");
    settle();

    EXPECT_EQ(first.data(), application.objects.data("board"));
    EXPECT_EQ(second.data(), application.objects.data("board"));
}

TEST_F(Shared, MessagesReachEveryUserUntilItCloses) {
    Board sender(ann);
    Board receiver(bob);
    settle();
    // The repeated "pen", as value and as key, exercises AMF3 on ann's side, where a repeated
    // string is sent as a reference to the first.
    const List stroke{"pen", "pen", 1.5, Object{{"pen", 2}}};
    sender.send("draw", stroke);
    settle();
    receiver.close();
    sender.send("draw");
    settle();

    EXPECT_THAT(sender.strokes, ElementsAre(Value(stroke), Value(List())));
    EXPECT_THAT(receiver.strokes, ElementsAre(Value(stroke)));
}

TEST_F(Shared, AReplacedObjectDoesNotTakeItsSuccessorsUseWithIt) {
    auto old = std::make_unique<Board>(ann);
    Board fresh(ann);
    // Both objects use the same name on the same connection. Destroying the replaced one must not
    // end the use that `fresh` has taken over, so a change made on the server has to arrive still.
    old.reset();
    settle();

    application.objects.set("board", "page", "three");
    settle();

    EXPECT_EQ(fresh.data()["page"], Value("three"));
}

TEST_F(Shared, TheWrongPersistenceIsReported) {
    const Board board(ann);
    // The server must know "board" as a temporary object first; otherwise there is nothing for the
    // persistent request to conflict with.
    settle();
    SharedObject persistent("board", true);
    const StatusLog log(persistent);

    persistent.connect(bob);

    EXPECT_TRUE(log.await("SharedObject.BadPersistence"));
}

} // namespace
} // namespace parlobox
