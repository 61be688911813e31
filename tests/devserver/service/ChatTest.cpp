/*
 * Checks the chat over real connections: who a message is said to come from, who may write, who
 * receives it and what a late joiner is shown. Each test sends events from several joined clients
 * and then compares the complete lists that the others received, so a message too many fails as
 * surely as one missing. The last test fetches the emoticons and head pictures over HTTP and
 * decodes them.
 */
#include "devserver/features/ChatPictures.h"
#include "tests/support/server/ServerFixture.h"

#include <QBuffer>
#include <QImageReader>

namespace parlobox::devserver {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ServerChat : public ServerFixture {
protected:
    // The extra fields go inside the message, next to the content, where a client could try to
    // state its own sender data. The content is set last and wins over a field of that name.
    static Object say(const QString& content, Object fields = {}) {
        fields.set("content", content);
        return {{"red5Type", "messageEvent"}, {"message", fields}};
    }
    // Keeps the order of arrival, so comparisons check the order as well as the texts.
    static QStringList contentsOf(const List& messages) {
        QStringList contents;
        for (const Value& message : messages)
            contents.append(message["message"]["content"].toString());
        return contents;
    }
};

TEST_F(ServerChat, AMessageNamesItsRealSenderAndGetsTheNextSerialNumber) {
    WireClient& host = join("host");
    WireClient& ann = join("ann");

    // Ann claims the host's id, name, type and rights, and adds a field that has no place in a
    // message. The checks below expect her own data instead, and the extra field gone.
    ann.send(say("hello", {{"sendUserID", idOf("host")},
                           {"sendUserName", "Helen Hart"},
                           {"sendUserType", "isServer"},
                           {"sendRoomAdmin", 1},
                           {"sendUserKey", "file:///etc/passwd"},
                           {"password", "x"}}));
    ann.send(say("again", {{"sendUserID", "sendUserIDSys"}}));

    const List received = host.all("messageEvent");
    ASSERT_EQ(received.size(), 2u);
    const Value& first = received[0]["message"];
    EXPECT_EQ(first["sendUserID"], idOf("ann"));
    EXPECT_EQ(first["sendUserName"], "Ann");
    EXPECT_EQ(first["sendUserType"], "isUser");
    EXPECT_EQ(first["sendRoomAdmin"], 0);
    EXPECT_TRUE(first["sendUserKey"].toString().startsWith(server.httpUrl("/res/head/")));
    EXPECT_TRUE(first["password"].isUndefined());
    EXPECT_EQ(first["approvalFlag"], 2);
    EXPECT_EQ(received[1]["message"]["sendUserID"], idOf("ann"));
    // Compared with the first number and not with a fixed one, so the test does not depend on
    // where counting starts.
    EXPECT_EQ(received[1]["message"]["messageSID"].toNumber(), first["messageSID"].toNumber() + 1);
    // The sender is sent his own message too, in the same order.
    EXPECT_THAT(contentsOf(ann.all("messageEvent")), ElementsAre("hello", "again"));
}

TEST_F(ServerChat, BansHoldForAllButTheHost) {
    WireClient& host = join("host");
    WireClient& manager = join("manager");
    WireClient& ann = join("ann");
    manager.send({{"red5Type", "limitMessageEvent"}, {"userID", idOf("ann")}, {"limit", 1}});
    ann.send(say("banned alone"));
    // Lifted before the ban on everyone starts, so that each of ann's refused messages has a
    // single cause.
    manager.send({{"red5Type", "limitMessageEvent"}, {"userID", idOf("ann")}, {"limit", 0}});
    host.send({{"red5Type", "limitAllMessageEvent"}, {"limit", 1}});
    ann.send(say("banned with everyone"));
    manager.send(say("a manager too"));
    host.send(say("the host speaks"));

    // Ann would also be sent her own messages, so this one entry shows that both of hers and the
    // manager's were held back.
    EXPECT_THAT(contentsOf(ann.all("messageEvent")), ElementsAre("the host speaks"));
}

TEST_F(ServerChat, ALateJoinerGetsTheHistoryWithoutDeletedOrPrivateMessages) {
    WireClient& host = join("host");
    WireClient& ann = join("ann");
    join("bob");
    ann.send(say("one"));
    ann.send(say("two"));
    ann.send(say("to bob", {{"messageType", "private"}, {"acceptUserID", idOf("bob")}}));
    // Ann and the host both ask to delete "one", yet a single deletion may be announced, as the
    // count below checks.
    ann.send({{"red5Type", "deleteMessageEvent"}, {"message", ann.all("messageEvent")[0]["message"]}});
    host.send({{"red5Type", "deleteMessageEvent"}, {"message", ann.all("messageEvent")[0]["message"]}});

    // Of the three messages, "one" was deleted and the third was private, which leaves "two".
    const Value history = join("carol").last("loadRoomDataEvent")["roomMessageList"];
    ASSERT_EQ(history.items().size(), 1u);
    EXPECT_EQ(history.items()[0]["content"], "two");
    EXPECT_EQ(host.all("deleteMessageEvent").size(), 1u);
    EXPECT_EQ(host.last("deleteMessageEvent")["message"]["content"], "one");
    EXPECT_EQ(host.all("messageEvent").size(), 2u) << "A private message reaches its receiver and sender only";
}

TEST_F(ServerChat, PrivateMessagesGoToTheReceiverUnlessForbidden) {
    WireClient& host = join("host");
    WireClient& ann = join("ann");
    WireClient& bob = join("bob");
    WireClient& carol = join("carol");
    // The receiver is found by the id; the false name is replaced by "Bob" on the way.
    const Object toBob{{"messageType", "private"}, {"acceptUserID", idOf("bob")}, {"acceptUserName", "Someone"}};
    ann.send(say("psst", toBob));
    // Ann's attempt must have no effect: carol is told once, and that notice names the host's type
    // although his request says "isUser".
    ann.send({{"red5Type", "forbidPrivateChatEvent"}, {"forbidPrivateChatFlag", 1}});
    host.send({{"red5Type", "forbidPrivateChatEvent"}, {"operatorType", "isUser"}, {"forbidPrivateChatFlag", 1}});
    ann.send(say("psst again", toBob));

    EXPECT_THAT(contentsOf(bob.all("messageEvent")), ElementsAre("psst"));
    EXPECT_EQ(bob.last("messageEvent")["message"]["acceptUserName"], "Bob");
    EXPECT_THAT(contentsOf(ann.all("messageEvent")), ElementsAre("psst"));
    EXPECT_THAT(carol.all("messageEvent"), IsEmpty());
    const Value notice = carol.last("forbidPrivateChatEvent");
    EXPECT_EQ(carol.all("forbidPrivateChatEvent").size(), 1u);
    EXPECT_EQ(notice["forbidPrivateChat"], 1);
    EXPECT_EQ(notice["operatorType"], "isServer");
    // The notice carries the flag under a shorter name than the request does, while the room
    // record that dave loads uses the long one.
    EXPECT_TRUE(notice["forbidPrivateChatFlag"].isUndefined());
    EXPECT_EQ(join("dave").last("loadRoomDataEvent")["room"]["forbidPrivateChatFlag"], 1);
}

TEST_F(ServerChat, OffersAnimatedEmoticonsAndHeadPictures) {
    const Value faces = proxy("chatfaceList")["chatfaceList"]["chatface"];
    ASSERT_EQ(faces.items().size(), std::size_t(FACE_COUNT));
    for (const Value& face : faces.items()) {
        const HttpReply reply = fetch({.url = server.httpUrl("/res/face/" + face["id"].toString() + ".gif")});
        ASSERT_TRUE(reply.ok);
        // The reader takes its data from this buffer while it decodes, so the buffer is declared
        // first and outlives it.
        QBuffer bytes;
        bytes.setData(reply.body);
        QImageReader reader(&bytes, "gif");
        EXPECT_TRUE(reader.supportsAnimation());
        // The check above speaks for the format; only the count shows that this picture has more
        // than one frame.
        EXPECT_GT(reader.imageCount(), 1);
        const QImage frame = reader.read();
        EXPECT_EQ(frame.size(), QSize(32, 32));
        EXPECT_EQ(frame.pixelColor(0, 0).alpha(), 0) << "A corner is transparent";
    }
    EXPECT_FALSE(fetch({.url = server.httpUrl("/res/face/0.gif")}).ok);

    const QString head = loginOf("ann")["headImg"].toString();
    const HttpReply picture = fetch({.url = head});
    ASSERT_TRUE(picture.ok) << head.toStdString();
    EXPECT_FALSE(QImage::fromData(picture.body, "PNG").isNull());
    // Two users get different pictures, so one shared default would fail here.
    EXPECT_NE(picture.body, fetch({.url = loginOf("bob")["headImg"].toString()}).body);
}

} // namespace
} // namespace parlobox::devserver
