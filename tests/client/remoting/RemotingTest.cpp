/*
 * Drives a client's remoting layer against the classroom's media server and, in one test, against
 * a scripted relay that sends hand-built bytes. The fixture registers one small application,
 * launches a participant and opens connections and shared objects by dispatching events on the
 * participant's bus. Answers arrive asynchronously, so the tests act first, attach their handlers
 * and then wait until a result has been collected. Retry delays follow the classroom's clock,
 * which the tests move by hand.
 */
#include "client/remoting/Remoting.h"

#include "devserver/media/Application.h"
#include "devserver/media/SharedObjects.h"
#include "tests/support/classroom/Classroom.h"
#include "tests/support/net/ScriptedServer.h"

#include <QtEndian>

using namespace parlobox;
using testing::ElementsAre;

namespace {

// The digits may be grouped with blanks, because fromHex skips characters that are not
// hexadecimal.
QByteArray hex(const char* digits) {
    return QByteArray::fromHex(digits);
}
// Big-endian, the byte order of AMF0 and of the lengths in a shared object message: u32(60) gives
// 00 00 00 3c.
QByteArray u32(quint32 number) {
    QByteArray bytes(4, '\0');
    qToBigEndian(number, bytes.data());
    return bytes;
}
// A name in AMF0 form, a two-byte length and then the UTF-8 bytes: key("id") gives 00 02 69 64.
// The high length byte is fixed at zero, so a name may have at most 255 bytes. After the marker 02
// the same bytes form a string value.
QByteArray key(const QString& name) {
    return hex("00") + char(name.toUtf8().size()) + name.toUtf8();
}

/// What a relay sends to a new user of "soUsers" whose slot `users` holds a list of `count` users: the list as an
/// ECMA array, its members in the order of their names as text (0, 1, 10, 11, ...).
QByteArray relayedUsers(int count) {
    QStringList names;
    for (int index = 0; index < count; ++index)
        names.append(QString::number(index));
    // Sorting as text puts "10" before "2". Without it the members would arrive in numeric order
    // and the reader would have nothing to put right.
    names.sort();
    QByteArray users = hex("08") + u32(count);
    // Each member is an object (marker 03) with two strings, closed by an empty name and the end
    // marker 09.
    for (const QString& name : names)
        users += key(name) + hex("03") + key("id") + hex("02") + key("u" + name) + key("name") + hex("02") +
                 key("user " + name) + hex("000009");
    // The final 00 00 09 closes the ECMA array itself. The change must be complete before its
    // length is written in front of it.
    const QByteArray change = key("users") + users + hex("000009");
    // Two events without data: each is a type byte followed by a four-byte length of zero.
    const QByteArray useSuccessAndClear = hex("0b 00000000 08 00000000");
    return key("soUsers") + u32(1) + u32(0) + u32(0) + useSuccessAndClear + hex("04") + u32(change.size()) + change;
}

// The server side of the tests. It answers "echo" with its arguments as one list, records what
// each connection brought along and hands every peer the same shared objects, which is how two
// participants come to see each other's changes.
struct Echo : devserver::Application {
    Echo() {
        addMethod("echo", [](devserver::Peer&, const List& args) { return Value(args); });
    }
    // While `reason` is empty, connections are accepted; a test sets it to have the next one
    // turned down with that text.
    std::optional<QString> refusal(devserver::Peer&, const List&) override { return reason; }
    void onConnect(devserver::Peer& connected, const List& args) override {
        // Only the latest connection is kept, and it is not owned here.
        peer = &connected;
        connects.push_back(args);
    }
    devserver::SharedObjects* sharedObjects(devserver::Peer&) override { return &objects; }

    std::optional<QString> reason;
    devserver::Peer* peer = nullptr;
    std::vector<List> connects;
    devserver::SharedObjects objects;
};

class RemoteServices : public testing::Test {
protected:
    RemoteServices() { classroom.server.media().addApplication("echo", echo); }

    // Asks for the remote object first, then connects it through the bus under the same name. The
    // listener is subscribed to after the dispatch, so a status emitted during the dispatch itself
    // would be missed.
    ConnectionListener& open(Participant& participant) {
        participant.remoting.remoteObject("service");
        participant.core.bus.dispatch(
            ConnectFMSEvent::CONNECT_FMS_EVENT,
            ConnectFMSEvent{"service", Object{{"id", "7"}}, classroom.server.rtmpUrl("/echo")});
        ConnectionListener& listener = *participant.remoting.getConnectionListener("service");
        // Success, fault and rejection go into one list, so a test can check their order across
        // kinds.
        for (const auto signal : {&ConnectionListener::connectSuccessEvent, &ConnectionListener::connectFaultEvent,
                                  &ConnectionListener::connectRejectedEvent})
            QObject::connect(&listener, signal, [this](const QString& status) { statuses.append(status); });
        return listener;
    }

    // Does not wait for the connection to succeed before asking for the shared object.
    ShareObjectListener& openScores(Participant& participant) {
        open(participant);
        participant.remoting.sharedObject("scores");
        participant.core.bus.dispatch(ConnectSharedObjectEvent::CONNECTION_SHAREOBJECT_EVENT,
                                      ConnectSharedObjectEvent{"scores", "soScores", "service"});
        return *participant.remoting.getShareObjectListener("scores");
    }

    // The count is a running total since the start of the test, as `statuses` is not cleared.
    bool heard(qsizetype count) {
        return waitUntil([&] { return statuses.size() >= count; });
    }

    // Declared before the classroom, and therefore destroyed after it: the server refers to
    // `echo`, and the status handlers write to `statuses`.
    Echo echo;
    QStringList statuses;
    Classroom classroom;
    Participant& ann = classroom.launch();
};

TEST_F(RemoteServices, EachAnswerGoesToItsOwnCall) {
    RemoteObjectFMS& service = ann.remoting.remoteObject("service");
    int heardByMethod = 0;
    QObject::connect(&service.methods.emplace_back("echo"), &Method::result, [&] { ++heardByMethod; });
    service.connect(classroom.server.rtmpUrl("/echo"), {1, 2});

    List first, second;
    std::optional<FaultEvent> fault;
    // Responders are attached after the call has been issued, and the calls do not wait for the
    // connection either.
    service.call("echo", {"a"})->responders.push_back({[&](const ResultEvent& event) {
        first.push_back(event.result);
    }});
    service.call("echo")->responders.push_back({[&](const ResultEvent& event) { second.push_back(event.result); }});
    service.call("unknown")->responders.push_back({.fault = [&](const FaultEvent& event) { fault = event; }});
    // Only the last call is waited for. The checks on the first two rely on answers coming back in
    // the order of the calls.
    ASSERT_TRUE(waitUntil([&] { return fault.has_value(); }));

    // The connect arguments 1 and 2 arrive as a single list, not as two arguments.
    EXPECT_EQ(Value(echo.connects.at(0).at(0)), Value(List{1, 2}));
    EXPECT_THAT(first, ElementsAre(Value(List{"a"})));
    EXPECT_THAT(second, ElementsAre(Value(List{})));
    EXPECT_EQ(heardByMethod, 2);
    EXPECT_EQ(fault->faultCode, status::CALL_FAILED);
    EXPECT_EQ(fault->faultString, "level: error");
    EXPECT_EQ(fault->token->body, "fault");
}

TEST_F(RemoteServices, ALostConnectionIsOpenedAgainButARejectedOneIsNot) {
    const ConnectionListener& listener = open(ann);
    ASSERT_TRUE(heard(1));
    EXPECT_EQ(echo.connects.at(0).at(0)["id"], "7");

    classroom.server.media().dropConnections("echo");
    ASSERT_TRUE(heard(2));
    // The retry is due after 3000 ms: nothing happens at 2999, and the refusal is set up before
    // the last millisecond so that it meets exactly that retry.
    classroom.clock.advance(2999ms);
    EXPECT_FALSE(listener.netConnection()->connecting());
    echo.reason = "closed today";
    classroom.clock.advance(1ms);
    ASSERT_TRUE(heard(3));
    // Well beyond another 3 s, so a retry after the rejection would have added a fourth status.
    classroom.advance(10s);

    EXPECT_THAT(statuses, ElementsAre("success", "Closed", "closed today"));
    EXPECT_FALSE(listener.netConnection()->connecting());
}

TEST_F(RemoteServices, TheServerReachesOnlyRegisteredMethods) {
    open(ann);
    ASSERT_TRUE(heard(1));
    List answers;
    // Both outcomes go into one list, which makes the order of answers and refusals visible.
    const Responder responder{[&](const Value& result) { answers.push_back(result); },
                              [&](const Value&) { answers.push_back("refused"); }};

    echo.peer->call("clientState", {}, responder);
    echo.peer->call("reconnect", {}, responder);
    echo.peer->call("onRed5EventListener",
                    {Object{{"red5Type", "messageEvent"}, {"message", Object{{"messageSID", 17}}}}}, responder);

    ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }));
    EXPECT_THAT(answers, ElementsAre(Value(true), Value("refused"), Value(Object{{"messageSID", 17}})));
}

TEST_F(RemoteServices, AListOfUsersInASlotReadsAsAListThoughARelaySendsItAsAnEcmaArray) {
    ScriptedServer relay;
    ann.remoting.remoteObject("relay");
    ann.core.bus.dispatch(ConnectFMSEvent::CONNECT_FMS_EVENT, ConnectFMSEvent{"relay", nullptr, relay.url()});
    ASSERT_TRUE(relay.accept());
    ann.remoting.sharedObject("users");
    ann.core.bus.dispatch(ConnectSharedObjectEvent::CONNECTION_SHAREOBJECT_EVENT,
                          ConnectSharedObjectEvent{"users", "soUsers", "relay"});
    const ShareObjectListener& listener = *ann.remoting.getShareObjectListener("users");
    bool complete = false;
    QObject::connect(&listener, &ShareObjectListener::complete, [&] { complete = true; });
    // The relay may send only once the client has asked for the object.
    ASSERT_TRUE(relay.hears(rtmp::MessageType::SharedObject));

    relay.send({rtmp::MessageType::SharedObject, 0, 0, relayedUsers(60)});
    ASSERT_TRUE(waitUntil([&] { return complete; }));

    Users users;
    assign(users, listener.getShareObject("users"));
    ASSERT_EQ(users.size(), 60);
    // On the wire "9" comes last and "59" stands before "6", so these positions are right only if
    // the members are placed by their number.
    EXPECT_EQ(users[0]->id(), "u0");
    EXPECT_EQ(users[9]->name(), "user 9");
    EXPECT_EQ(users[59]->id(), "u59");
}

TEST_F(RemoteServices, ASharedObjectCompletesOnceAndThenChanges) {
    // Set before anyone connects, so the value belongs to the first synchronisation and is
    // reported by "complete", not by "change".
    echo.objects.set("soScores", "ann", 1);
    auto& bob = classroom.launch();
    ShareObjectListener& writer = openScores(bob);
    ShareObjectListener& reader = openScores(ann);
    QStringList events;
    QObject::connect(&reader, &ShareObjectListener::complete, [&] { events.append("complete"); });
    QObject::connect(&reader, &ShareObjectListener::change, [&] { events.append("change"); });
    RemoteSharedObjectAMF0& service = ann.remoting.sharedObject("scores");
    service.addClientMethod("cheer", [&](const List& args) { events.append(args.at(0).toString()); });
    QObject::connect(&service, &RemoteSharedObjectAMF0::asyncError, [&] { events.append("error"); });
    // Waits for both sides, so that bob's write below comes after ann's completion and counts as a
    // separate change.
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty() && writer.getShareObject("ann") == 1; }));

    writer.setShareObject("bob", 2);
    // No client method "close" was added, so ann gets an asyncError; the "cheer" that follows
    // shows that the object still works afterwards.
    bob.remoting.sharedObject("scores").send("close");
    bob.remoting.sharedObject("scores").send("cheer", {"hurrah"});

    ASSERT_TRUE(waitUntil([&] { return events.size() == 4; }));
    EXPECT_THAT(events, ElementsAre("complete", "change", "error", "hurrah"));
    EXPECT_THAT(reader.getObjectList(), ElementsAre(Value(1), Value(2)));
}

} // namespace
