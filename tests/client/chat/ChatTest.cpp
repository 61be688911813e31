/*
 * Runs whole chat exchanges between simulated participants of one test classroom and compares the
 * rows that each client's window ends up with. A test joins participants by login name, sends
 * through their chat object or injects a room event, and then lets the classroom settle, because
 * rows on the other clients appear only once the traffic has been delivered. linesOf reduces the
 * rows to comparable values, so most expectations read as a transcript. Other tests bypass the
 * server and hand events straight to a client's bus, or look at the server's journal to see which
 * requests went out. Two tests without the fixture cover text splitting and message parsing.
 */
#include "client/chat/Chat.h"

#include "client/session/Session.h"
#include "tests/support/classroom/Classroom.h"

#include <QRegularExpression>

using namespace parlobox;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A chat row reduced to what a window shows of it. The defaulted comparison lets ElementsAre match
// rows field by field.
struct Line {
    ChatRow::Kind kind;
    QString content;
    QString sender;

    bool operator==(const Line&) const = default;
    // GoogleTest finds this function by argument-dependent lookup and uses it to print a Line in
    // failure messages; the kind appears as its number.
    friend void PrintTo(const Line& line, std::ostream* out) {
        *out << int(line.kind) << " " << line.sender.toStdString() << ": " << line.content.toStdString();
    }
};

// System rows are left out by default, so that tests about people's messages need not account for
// them. A row without a message gets a null sender. QString treats null and empty as equal, so an
// expected Line may simply omit the sender.
std::vector<Line> linesOf(Participant& participant, bool withSystem = false) {
    std::vector<Line> lines;
    for (const ChatRowPtr& row : participant.chat.rows())
        if (withSystem || row->kind != ChatRow::Kind::System)
            lines.push_back({row->kind, row->content, row->message ? row->message->sendUserName.str() : QString()});
    return lines;
}

constexpr auto OWN = ChatRow::Kind::Own;
constexpr auto OTHER = ChatRow::Kind::Other;
constexpr auto SYSTEM = ChatRow::Kind::System;

class Chatting : public ClassroomTest {
protected:
    // Builds the payload of an injected message from the system sender. The counter is raised
    // before use, so the first message of a test gets 1001 and no two messages of a test share a
    // messageSID.
    Object systemMessage(const QString& content) {
        return {{"message", Object{{"sendUserID", "sendUserIDSys"}, {"content", content}, {"messageSID", ++m_sid}}}};
    }

    int m_sid = 1000;
};

TEST(TextUtil, CutsATextIntoRunsAndEmoticons) {
    struct Case {
        QString text;
        std::vector<TextPiece> pieces;
        bool hasFaceMarks;
    };
    // A piece holds either a run of text or, with empty text, an emoticon number. Only numbers
    // above zero become emoticons: "(:|0)", "(:|)" and "(:|-2)" stay text and merge with their
    // surroundings into one piece. The number is read leniently, so "(:|7xy)" gives 7 and "(:|
    // 07)" gives 7 too. The flag is independent of the pieces: "smile) then (:|" sets it although
    // no emoticon is found, while "(:|4 and no bracket" lacks the closing bracket and does not.
    const Case cases[] = {
        {"hi(:|12)", {{"hi"}, {{}, 12}}, true},
        {"(:|3)", {{{}, 3}}, true},
        {"(:|0) (:|) (:|-2) (:|ab)", {{"(:|0) (:|) (:|-2) (:|ab)"}}, true},
        {":) (:|5)", {{":) "}, {{}, 5}}, true},
        {"(:|7xy)z", {{{}, 7}, {"z"}}, true},
        {"(:| 07)", {{{}, 7}}, true},
        {"no marks", {{"no marks"}}, false},
        {"(:|4 and no bracket", {{"(:|4 and no bracket"}}, false},
        {"smile) then (:|", {{"smile) then (:|"}}, true},
        {"<b>你好</b>(:|2)world", {{"<b>你好</b>"}, {{}, 2}, {"world"}}, true},
        {"line\n(:|1)", {{"line\n"}, {{}, 1}}, true},
    };
    for (const Case& each : cases) {
        const WrittenText written = TextUtil::write(each.text);
        EXPECT_EQ(written.pieces, each.pieces) << each.text.toStdString();
        EXPECT_EQ(written.hasFaceMarks, each.hasFaceMarks) << each.text.toStdString();
    }
    // This is the way back: it turns a number into the code that write recognises.
    EXPECT_EQ(TextUtil::faceCodeText("12"), "(:|12)");
}

TEST(ChatMessage, ParsesMissingFieldsByTheirKind) {
    // A field that is absent from a given object is filled by its type, here 0 for the serial
    // number, NaN for approvalFlag and a null string for the name. Without an object at all, the
    // message keeps its own defaults, which is why approvalFlag is 1 further down.
    const MessagePtr empty = Message::parseObject(Object{{"content", "x"}, {"autoRevertFlag", 0}});
    EXPECT_EQ(empty->messageSID, 0);
    // NaN is unequal to itself, so it needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(empty->approvalFlag));
    EXPECT_TRUE(empty->sendUserName.isNull());
    EXPECT_FALSE(empty->autoRevertFlag);
    EXPECT_EQ(empty->content, "x");
    EXPECT_EQ(Message::parseObject(nullptr)->approvalFlag, 1);
    EXPECT_EQ(empty->print().count('\n'), 10);
}

TEST_F(Chatting, HostAndTwoAttendeesChatInBothLanguagesWithEmoticons) {
    auto& host = classroom.join("host");
    auto& ann = classroom.join("ann");
    auto& bob = classroom.join("bob", {.launch = "lang=zh_CN"});
    // Bob's window is open from the start, so his count of new messages stays 0, while the host's
    // closed window counts both messages until it is shown.
    bob.chat.show();

    const QString english = "Hello <b>class</b> (:|1)";
    const QString chinese = "大家好&amp;<i>欢迎</i>(:|3)";
    EXPECT_EQ(ann.chat.sendMessage(english), Chat::SendResult::Sent);
    // Settling between the two messages fixes their order. Sent together, they could reach the
    // three windows in different sequences.
    classroom.settle();
    EXPECT_EQ(bob.chat.sendMessage(chinese), Chat::SendResult::Sent);
    classroom.settle();

    EXPECT_THAT(linesOf(ann), ElementsAre(Line{OWN, english, "Ann"}, Line{OTHER, chinese, "Bob"}));
    EXPECT_THAT(linesOf(bob), ElementsAre(Line{OTHER, english, "Ann"}, Line{OWN, chinese, "Bob"}));
    EXPECT_THAT(linesOf(host), ElementsAre(Line{OTHER, english, "Ann"}, Line{OTHER, chinese, "Bob"}));
    EXPECT_EQ(host.chat.newMessageCount(), 2);
    EXPECT_EQ(bob.chat.newMessageCount(), 0);
    host.chat.show();
    EXPECT_EQ(host.chat.newMessageCount(), 0);

    // The host's last row is Bob's public message, so these are the values after the trip through
    // the server, including the serial number that the receiving side sees.
    const Message& received = *host.chat.rows().back()->message;
    EXPECT_EQ(received.acceptUserID, "0");
    EXPECT_EQ(received.messageType, "public");
    EXPECT_EQ(received.approvalFlag, 2);
    EXPECT_GT(received.messageSID, 0);
    EXPECT_TRUE(received.sendUserKey.str().startsWith("http://"));

    // The sender names each message by its time of day and a number below 10000.
    const auto ownRow = std::ranges::find(ann.chat.rows(), OWN, &ChatRow::kind);
    ASSERT_NE(ownRow, ann.chat.rows().end());
    const Message& own = *(*ownRow)->message;
    EXPECT_EQ(own.time, classroom.clock.now().toString("HH:mm:ss"));
    // Group 1 is the time and group 2 a number from 0 to 9999 without leading zeros. For example
    // "m08:05:0942" splits into 08:05:09 and 42, whereas "m08:05:09042" does not match.
    const QRegularExpression name("^m(\\d\\d:\\d\\d:\\d\\d)(0|[1-9]\\d{0,3})$");
    const QRegularExpressionMatch match = name.match(own.messageRnd.str());
    ASSERT_TRUE(match.hasMatch()) << own.messageRnd.str().toStdString();
    EXPECT_EQ(match.captured(1), own.time.str());
    EXPECT_EQ(own.fontObj["size"], ann.model().font.fontSize);
}

TEST_F(Chatting, EveryChatMessageIsAcknowledgedWithItsSerialNumber) {
    auto& ann = classroom.join("ann");
    // The last expectation counts rows of every kind, so whatever joining has put into the window
    // must go first.
    ann.chat.clearChatContent();
    // Ann is the sender herself, so the event adds no row, yet it is still answered with the
    // serial number, in the same text form in which it came. The three events after it yield an
    // empty object.
    const Value own = ann.core.bus.onRed5EventListener(
        Object{{"red5Type", "messageEvent"}, {"message", Object{{"sendUserID", ann.id()}, {"messageSID", "42"}}}});
    const Value deleted =
        ann.core.bus.onRed5EventListener(Object{{"red5Type", "deleteMessageEvent"}, {"message", Object()}});
    const Value bare = ann.core.bus.onRed5EventListener(Object{{"red5Type", "messageEvent"}});
    const Value top = ann.core.bus.onRed5EventListener(
        Object{{"red5Type", "topMessageEvent"}, {"message", Object{{"content", "x"}, {"sendUserID", "9"}}}});

    EXPECT_EQ(own, Value(Object{{"messageSID", "42"}}));
    EXPECT_EQ(deleted, Value(Object()));
    EXPECT_EQ(bare, Value(Object()));
    EXPECT_EQ(top, Value(Object()));
    EXPECT_THAT(ann.chat.rows(), IsEmpty());
}

TEST_F(Chatting, AReceivedMessageTakesEveryFieldWithAText) {
    auto& ann = classroom.join("ann");
    ann.chat.clearChatContent();
    // The event goes straight to the bus, without the server. Values that are present are kept
    // even when they look empty: "" stays an empty name rather than a null one, and 0 stays 0. The
    // message is private and addressed to another ID, but the client shows and counts it all the
    // same, so it does no filtering by recipient.
    ann.core.bus.onRed5EventListener(Object{{"red5Type", "messageEvent"},
                                            {"message", Object{{"sendUserID", "9"},
                                                               {"sendUserName", ""},
                                                               {"approvalFlag", 0},
                                                               {"autoRevertFlag", false},
                                                               {"acceptRoomAdmin", 0},
                                                               {"messageType", "private"},
                                                               {"acceptUserID", "12345"},
                                                               {"time", nullptr},
                                                               {"content", "for someone else"},
                                                               {"fontObj", Object{{"bold", 1}}}}}});

    ASSERT_EQ(ann.chat.rows().size(), 1u);
    const Message& shown = *ann.chat.rows().front()->message;
    EXPECT_EQ(shown.sendUserName, "");
    EXPECT_FALSE(shown.sendUserName.isNull());
    EXPECT_EQ(shown.approvalFlag, 0);
    EXPECT_EQ(shown.acceptRoomAdmin, 0);
    // The payload has no messageAction, so the default survives here, unlike the null time, which
    // becomes a null string.
    EXPECT_EQ(shown.messageAction, "sayAction");
    EXPECT_TRUE(shown.time.isNull());
    EXPECT_EQ(shown.fontObj["bold"], 1);
    EXPECT_EQ(ann.chat.newMessageCount(), 1);
}

TEST_F(Chatting, ALateJoinerSeesTheHistoryOnceForEachEntry) {
    auto& host = classroom.join("host");
    host.chat.sendMessage("first");
    classroom.settle();
    host.chat.sendMessage("second (:|2)");
    classroom.settle();

    auto& ann = classroom.join("ann");
    // The history arrives as ordinary rows from the other side, emoticon codes included, and
    // counts as new messages.
    const std::vector<Line> history{{OTHER, "first", "Helen Hart"}, {OTHER, "second (:|2)", "Helen Hart"}};
    EXPECT_EQ(linesOf(ann), history);
    EXPECT_EQ(ann.chat.newMessageCount(), 2);

    // A reconnect brings the snapshot again, but not its history.
    classroom.server.dropChat(ann.id());
    // Time has to pass for the client to reconnect. The assertion after it makes sure that the
    // connection really is back, as otherwise the unchanged rows would prove nothing.
    classroom.advance(13s);
    ASSERT_TRUE(ann.model().connections.chatConnectOK());
    EXPECT_EQ(linesOf(ann), history);

    // A later entry starts afresh, and shows the history again.
    ann.chat.show();
    ann.session.exit.leaveRoom();
    EXPECT_FALSE(ann.chat.isOpen());
    // Two lines are expected again, not four, so the rows of the earlier stay must be gone before
    // the history is replayed.
    ann.session.entry.enterRoom(classroom.roomID);
    classroom.settle();
    EXPECT_EQ(linesOf(ann), history);
}

TEST_F(Chatting, RoomsThatArchiveChatGetACopyOfEachMessage) {
    auto& ann = classroom.join("ann");
    ann.chat.sendMessage("not kept");
    classroom.settle();
    // The first room leaves no copy in the journal. The single copy found later must therefore
    // come from the second room.
    ASSERT_THAT(classroom.server.journal().actions("saveChat"), IsEmpty());

    ann.session.exit.leaveRoom();
    EXPECT_FALSE(ann.chat.isOpen());
    classroom.roomID = "404";
    ann.session.entry.enterRoom("404");
    classroom.settle();
    ann.chat.sendMessage("kept 你好 & 100%");
    classroom.settle();

    const auto copies = classroom.server.journal().actions("saveChat");
    ASSERT_EQ(copies.size(), 1u);
    // The content is still percent-encoded in the journal, so it is decoded before the comparison.
    // The text mixes Chinese, an ampersand and a percent sign to exercise that encoding.
    EXPECT_EQ(QUrl::fromPercentEncoding(copies[0].value("content").toUtf8()), "kept 你好 & 100%");
    EXPECT_EQ(copies[0].value("sendUserID"), ann.id());
    EXPECT_EQ(copies[0].value("acceptUserID"), "0");
    EXPECT_EQ(copies[0].value("roomID"), "404");
    EXPECT_FALSE(copies[0].contains("password"));
}

TEST_F(Chatting, WithoutAChatConnectionNothingIsShownAsSent) {
    auto& ann = classroom.join("ann");
    classroom.server.dropChat(ann.id());
    classroom.settle();
    ASSERT_FALSE(ann.core.bus.canSend());

    // Offline is returned without adding a row, so the sender never sees a line that nobody
    // received. The empty text below gives Empty although the client is still offline, so that
    // check comes first.
    EXPECT_EQ(ann.chat.sendMessage("lost?"), Chat::SendResult::Offline);
    EXPECT_THAT(linesOf(ann), IsEmpty());
    EXPECT_EQ(ann.chat.sendMessage(""), Chat::SendResult::Empty);
}

TEST_F(Chatting, BansStopEveryoneButTheHost) {
    auto& host = classroom.join("host");
    auto& manager = classroom.join("manager");
    // The ban covers the manager as well; only the host is exempt. The host's three spaces also
    // show that content is not trimmed: they count as a text and arrive unchanged.
    classroom.inject("limitAllMessageEvent", {{"limit", 1}});

    EXPECT_FALSE(manager.chat.maySend());
    EXPECT_EQ(manager.chat.sendMessage("may I?"), Chat::SendResult::Banned);
    EXPECT_EQ(host.chat.sendMessage("   "), Chat::SendResult::Sent);
    classroom.settle();
    EXPECT_THAT(linesOf(manager), ElementsAre(Line{OTHER, "   ", "Helen Hart"}));
}

TEST_F(Chatting, SystemMessagesBecomeSystemLinesUnlessShielded) {
    auto& ann = classroom.join("ann");
    auto& bob = classroom.join("bob");
    // The setting belongs to Bob's client alone. It hides the lines but not their effect: his room
    // still records the ban on private chat.
    bob.model().settings.shieldSystemInfoFlag = true;
    ann.chat.clearChatContent();
    bob.chat.clearChatContent();

    classroom.inject("messageEvent", systemMessage("The lesson starts (:|5)"));
    // As a manager's client would send it; the server renames the flag.
    classroom.inject("forbidPrivateChatEvent", {{"operatorType", "isServer"}, {"forbidPrivateChatFlag", 1}});

    // Each line is the localised prefix followed by the text, and the emoticon code remains
    // unparsed in the row's content. These lines do not raise the count of new messages.
    EXPECT_THAT(linesOf(ann, true),
                ElementsAre(Line{SYSTEM, ann.text("Public_System") + "The lesson starts (:|5)"},
                            Line{SYSTEM, ann.text("Public_System") + ann.text("Public_ServerTitle") +
                                             ann.text("ForbidPrivateChatHandlerCommand_ForbidPrivateChat")}));
    EXPECT_THAT(linesOf(bob, true), IsEmpty());
    EXPECT_EQ(bob.model().room().forbidPrivateChatFlag(), 1);
    EXPECT_EQ(ann.chat.newMessageCount(), 0);
}

TEST_F(Chatting, ADeletedMessageIsRemovedEverywhere) {
    auto& host = classroom.join("host");
    auto& ann = classroom.join("ann");
    ann.chat.sendMessage("oops");
    classroom.settle();
    ann.chat.sendMessage("fine");
    classroom.settle();

    // The messages were settled one by one, so the first row from another sender is the one to
    // delete.
    const auto shown = std::ranges::find(host.chat.rows(), OTHER, &ChatRow::kind);
    ASSERT_NE(shown, host.chat.rows().end());
    const MessagePtr oops = (*shown)->message;
    host.core.bus.dispatch(MessageEvent::DELETE_MESSAGE_EVENT, MessageEvent{oops});
    classroom.settle();

    EXPECT_THAT(linesOf(host), ElementsAre(Line{OTHER, "fine", "Ann"}));
    EXPECT_THAT(linesOf(ann), ElementsAre(Line{OWN, "fine", "Ann"}));
    // Bob joins only now and sees just the remaining message, so the deletion has also reached the
    // history kept for later entrants.
    EXPECT_THAT(linesOf(classroom.join("bob")), ElementsAre(Line{OTHER, "fine", "Ann"}));
}

TEST_F(Chatting, EmoticonsAreAskedForUntilSomeHaveArrived) {
    auto& ann = classroom.join("ann");
    // Both calls come before any answer and each sends a request. The third call finds a filled
    // list and sends none, which leaves two in the journal.
    ann.chat.loadFaces();
    ann.chat.loadFaces();
    classroom.settle();
    ASSERT_FALSE(ann.chat.faceList().isEmpty());
    ann.chat.loadFaces();
    classroom.settle();

    const auto requests = classroom.server.journal().actions("chatfaceList");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].value("lang"), "en_US");
    EXPECT_FALSE(requests[0].contains("userID"));
    EXPECT_FALSE(requests[0].contains("password"));
    EXPECT_EQ(ann.chat.faceUrl(7), ann.model().config.faceDir + "7.gif");
}

TEST_F(Chatting, TheWindowKeepsAHundredLines) {
    auto& ann = classroom.join("ann");
    ann.chat.clearChatContent();
    // One line more than the limit pushes out the oldest, so the window starts with "2". The
    // second run stops at exactly 100 and still starts with "1".
    for (int line = 1; line <= 101; ++line)
        ann.chat.setSystemItemRenderer(QString::number(line));

    ASSERT_EQ(ann.chat.rows().size(), std::size_t(Chat::ROW_LIMIT));
    EXPECT_EQ(ann.chat.rows().front()->content, ann.text("Public_System") + "2");
    ann.chat.clearChatContent();
    for (int line = 1; line <= 100; ++line)
        ann.chat.setSystemItemRenderer(QString::number(line));
    EXPECT_EQ(ann.chat.rows().front()->content, ann.text("Public_System") + "1");
}

TEST_F(Chatting, MessagesOfNonManagersWaitWhereTheRoomApprovesThem) {
    // The room's record is changed before anyone joins, so that all three enter with approval
    // switched on.
    classroom.server.room(classroom.roomID).record.set("approvalChatFlag", 1);
    auto& host = classroom.join("host");
    auto& ann = classroom.join("ann");
    auto& manager = classroom.join("manager");
    ann.chat.sendMessage("from ann");
    classroom.settle();
    manager.chat.sendMessage("from the manager");
    classroom.settle();

    // Rows without a message, such as system lines, have no flag and are skipped.
    const auto approvalFlags = [](Participant& participant) {
        std::vector<double> flags;
        for (const ChatRowPtr& row : participant.chat.rows())
            if (row->message)
                flags.push_back(row->message->approvalFlag);
        return flags;
    };
    // Ann's message carries 0 even in her own window, while the manager's gets 2, the value that
    // messages also have in a room without this setting.
    EXPECT_THAT(approvalFlags(ann), ElementsAre(0, 2));
    EXPECT_THAT(approvalFlags(host), ElementsAre(0, 2));
}

} // namespace
