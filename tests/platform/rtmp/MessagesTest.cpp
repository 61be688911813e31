/*
 * Checks how RTMP message bodies are read and written, first with shared-object events spelt out
 * in hex, then with captured bodies. The captured tests share a fixture that sorts the lines of a
 * text file into two maps before each test, by direction and then by label. What the server sent
 * is parsed and compared with expected values; what was sent to it is compared with the messages
 * that our own code builds. Without that file the fixture skips its tests, while the handwritten
 * ones still run.
 */
#include "platform/rtmp/Messages.h"

#include "platform/rtmp/SharedObjectMessage.h"
#include "platform/rtmp/StatusCodes.h"
#include "tests/support/Testing.h"

#include <QMap>

namespace parlobox::rtmp {
namespace {

using testing::ElementsAre;
using Event = SharedObjectEvent;
using Type = Event::Type;

// Puts one fixed header before the events, so that a test spells out only the event bytes. The
// spaces are for the reader, as fromHex skips them.
Parsed<SharedObjectMessage> parseEvents(const QByteArray& events) {
    return parseSharedObject({.type = MessageType::SharedObject,
                              .body = QByteArray::fromHex("0001 73 00000001 00000000 00000000" + events)});
}

TEST(SharedObjectMessages, PackedChangesAreSplitAndUnknownEventsSkipped) {
    // The 04 event declares nine bytes that hold two pairs: 000161 05 is "a" with null, and 000162
    // 0101 is "b" with true. The 63 event before it must be stepped over by its length of two and
    // leave no trace.
    EXPECT_THAT(parseEvents("63 00000002 abcd  04 00000009 000161 05 000162 0101").value.value().events,
                ElementsAre(Event{Type::Change, "a", {nullptr}}, Event{Type::Change, "b", {true}}));
}

TEST(SharedObjectMessages, BadInputIsRefusedWithAReason) {
    // The first length stops after two of its four bytes, the second promises far more than the
    // one byte that follows, and the third has a name with no value after it. The last is a
    // five-byte event repeated 20,000 times, so 100,000 bytes of empty events must be refused too.
    for (const QByteArray& events :
         QByteArrayList{"04 0000", "04 ffffffff 00", "04 00000003 000161", "09 00000002 0005", "06 00000000",
                        QByteArray("0800000000").repeated(20'000)}) {
        const auto parsed = parseEvents(events);
        EXPECT_FALSE(parsed);
        EXPECT_NE(parsed.error, "");
    }
}

/// Message bodies that were exchanged with an independent media server.
class Captured : public testing::Test {
protected:
    void SetUp() override {
        const QString path = vectorsPath("rtmp-messages.txt");
        // Skipping in SetUp also keeps the test's body from running, so no test fails for want of
        // the file.
        if (path.isEmpty())
            GTEST_SKIP() << "PARLOBOX_VECTORS is not set";
        for (const QByteArray& line : readFile(path).split('\n')) {
            const QByteArrayList words = line.split(' ');
            // A line needs exactly five words: label, direction, type, one that is not read, and
            // the body in hex. The type's number starts after a prefix of five characters.
            if (words.size() != 5 || line.startsWith('#'))
                continue;
            (words[1] == "<-" ? fromServer : toServer)[words[0]].append(
                {.type = static_cast<MessageType>(words[2].mid(5).toInt()), .body = QByteArray::fromHex(words[4])});
        }
    }

    // An unknown label or index gives a default Message here and no read out of range, so a wrong
    // label shows up as a failed parse or comparison.
    Command command(const QByteArray& label, int index = 0) {
        return parseCommand(fromServer[label].value(index)).value.value();
    }
    std::vector<Event> events(const QByteArray& label, int index = 0) {
        return parseSharedObject(fromServer[label].value(index)).value.value().events;
    }

    QMap<QByteArray, QList<Message>> fromServer;
    QMap<QByteArray, QList<Message>> toServer;
};

TEST_F(Captured, EveryBodyOfTheServerIsRead) {
    // Guards against a loop that passes because almost nothing was loaded.
    ASSERT_GT(fromServer.size(), 30);
    for (const auto& [label, messages] : fromServer.asKeyValueRange()) {
        for (const Message& message : messages) {
            SCOPED_TRACE(label.data());
            // A message that is neither a command nor a shared object compares "" with "" and so
            // passes unread.
            EXPECT_EQ(isCommand(message.type) ? parseCommand(message).error : "", "");
            EXPECT_EQ(isSharedObject(message.type) ? parseSharedObject(message).error : "", "");
        }
    }
}

TEST_F(Captured, ResultsReadAsPlainRecordsAndLists) {
    const std::pair<const char*, Value> results[] = {
        {"list", List{"a", 1}},    {"map", Object{{"k", "v"}}},           {"emptymap", List{}},
        {"date", Date{1000}},      {"long", List{5, 1099511627776.0, 2}}, {"bytes", Value(QByteArray("\1\2"))},
        {"ac", List{"a"}},         {"proxy", Object{{"k", "v"}}},         {"null", nullptr},
        {"t17-crossref", "ab|ab"},
    };
    // The whole argument list is compared, so each reply must carry exactly one argument besides
    // having the right value.
    for (const auto& [label, expected] : results)
        EXPECT_EQ(command(label).args, List{expected}) << label;
    EXPECT_EQ(command("beans").args.at(0).items().at(1)["name"], Value("n"));
    EXPECT_EQ(command("callMe").args, (List{"same", "same", Object{{"k", "same"}}, Object{{"k", "same"}}, nullptr}));
}

TEST_F(Captured, ConnectOutcomesCarryTheirCodes) {
    // Index 3 is the fourth message from the server under this label; the ones before it are not
    // looked at here.
    for (const char* label : {"connect-amf0", "connect-amf3"})
        EXPECT_EQ(command(label, 3).args.at(0)["code"], Value(status::CONNECT_SUCCESS));
    for (const char* label : {"reject-oe0", "reject-oe3"})
        EXPECT_EQ(command(label).args.at(0)["application"], Value("full"));
    EXPECT_EQ(command("missing").args.at(0)["code"], Value(status::CALL_FAILED));
}

TEST_F(Captured, SharedObjectEventsShareTheirReferenceTables) {
    // AMF3 can write a repeated string as an index to its first use, so a second "val" written
    // that way reads correctly only if the table lasts beyond one event.
    EXPECT_THAT(events("so-late"), ElementsAre(Event{Type::UseSuccess}, Event{Type::Clear},
                                               Event{Type::Change, "a", {"val"}}, Event{Type::Change, "b", {"val"}}));
    for (const char* label : {"so-send-other0", "so-send-other3"})
        EXPECT_THAT(events(label), ElementsAre(Event{Type::Send, "fn", {"v", "v"}}));
    EXPECT_THAT(events("so-del"), ElementsAre(Event{Type::Removed, "a"}));
    EXPECT_THAT(events("so-mismatch", 1), ElementsAre(Event{Type::Status, "SharedObject.BadPersistence", {"error"}}));
}

TEST_F(Captured, WeWriteTheBytesThatTheServerAccepted) {
    // The name follows from the flag, "p" for a persistent object and "s" for any other, and the
    // version is 0 throughout.
    const auto object = [](bool persistent, std::vector<Event> events, ObjectEncoding encoding = ObjectEncoding::Amf3) {
        return toMessage(SharedObjectMessage{persistent ? "p" : "s", 0, persistent, std::move(events)}, encoding);
    };
    const std::pair<const char*, Message> requests[] = {
        {"t17-crossref", toMessage(Command{"two", {"ab", "ab"}, 5}, ObjectEncoding::Amf3)},
        {"reply", toMessage(Command{"hello", {}, 2}.result("ok"), ObjectEncoding::Amf3)},
        {"so-use-amf0", object(false, {{Type::Use}}, ObjectEncoding::Amf0)},
        {"so-persistent", object(true, {{Type::Use}})},
        {"so-set", object(false, {{Type::RequestChange, "a", {"val"}}, {Type::RequestChange, "b", {"val"}}})},
        {"so-send", object(false, {{Type::Send, "fn", {"v", "v"}}})},
        {"so-del", object(false, {{Type::RequestRemove, "a"}})},
    };
    // ElementsAre with a single message also demands that nothing else was captured for the server
    // under that label.
    for (const auto& [label, message] : requests)
        EXPECT_THAT(toServer[label], ElementsAre(message)) << label;
}

} // namespace
} // namespace parlobox::rtmp
