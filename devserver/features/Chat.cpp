// The chat: messages under the sender's true name, their serial numbers and history, the chat bans, the private-chat
// switch, and the emoticons and head pictures that the client shows.

#include "devserver/core/Service.h"
#include "devserver/features/ChatPictures.h"

#include <deque>

namespace parlobox::devserver {

namespace {

/// As many as a client keeps on screen.
constexpr qsizetype HISTORY_LENGTH = 100;
// In UTF-16 units, as QString counts; longer texts are cut, not refused.
constexpr qsizetype MAX_CONTENT = 2000;

struct ChatState {
    // Counts public and private messages together, so the history may have gaps. It is raised
    // before use: the first message gets 1, and 0 means not yet numbered.
    int lastMessageSID = 0;
    /// The public messages, oldest first.
    std::deque<Object> history;
};

// A ban on the whole room or on the sender alone is enough; hosts are exempt from both.
bool isBannedFromChat(const Room& room, const Member& sender) {
    return !sender.isHost() && (room.record["limitAllMessageFlag"] == 1 || sender.user["limitMessageFlag"] == 1);
}

/// Whatever the client claims, a message names its real sender.
void stampSender(Object& message, const Room& room, const Member& sender) {
    const Object& user = sender.user;
    // The user's record keeps `sex` as text, but the message needs a number: "1" becomes 1, and
    // anything else, empty included, 0.
    message.set("sendUserID", user["id"])
        .set("sendUserName", user["name"])
        .set("sendUserType", user["userType"])
        .set("sendRoomAdmin", user["roomAdmin"])
        .set("sendPurview", user["purviewFlag"])
        .set("sendUserSex", user["sex"].toNumber() == 1 ? 1 : 0)
        .set("sendUserKey", user["headImg"])
        .set("sendIp", user["userIP"]);
    // The flag only marks the message: say() sends it and keeps it in the history either way.
    // Managers never wait for approval.
    const bool waits = room.record["approvalChatFlag"] == 1 && !sender.isManager();
    message.set("approvalFlag", waits ? 0 : 2);
}

void addressTo(Object& message, const Object& receiver) {
    message.set("acceptUserID", receiver["id"])
        .set("acceptUserName", receiver["name"])
        .set("acceptUserType", receiver["userType"])
        .set("acceptRoomAdmin", receiver["roomAdmin"])
        .set("acceptUserKey", receiver["headImg"]);
}

// These repeat the defaults of completed(), because the client's claims may have replaced them
// since.
void addressToAll(Object& message) {
    message.set("acceptUserID", "0").set("acceptUserType", "isUser").set("acceptRoomAdmin", 2).set("acceptUserKey", "");
}

/// Complete, so that no client reads a missing number as NaN.
Object completed(const Value& claimed) {
    // The defaults also fix each field's kind for adoptAll(), which drops claimed names that are
    // not listed here.
    Object message{{"messageSID", 0},
                   {"sendUserID", ""},
                   {"sendUserKey", ""},
                   {"sendUserName", ""},
                   {"sendUserSex", 0},
                   {"sendUserType", ""},
                   {"sendRoomAdmin", 0},
                   {"sendPurview", 0},
                   {"sendIp", ""},
                   {"acceptUserID", "0"},
                   {"acceptUserKey", ""},
                   {"acceptUserName", ""},
                   {"acceptUserSex", 0},
                   {"acceptUserType", "isUser"},
                   {"acceptRoomAdmin", 2},
                   {"acceptPurview", 0},
                   {"acceptIp", ""},
                   {"content", ""},
                   {"reply", ""},
                   {"bold", ""},
                   {"messageType", "public"},
                   {"messageAction", "sayAction"},
                   {"faceWord", ""},
                   {"autoRevertFlag", false},
                   {"time", ""},
                   {"messageRnd", ""},
                   {"approvalFlag", 2},
                   {"fontObj", Object()}};
    adoptAll(message, claimed);
    // Must follow adoptAll(), which stores a claimed font as text. The object is put back with
    // just these six members, so nothing else that a client nests in it is passed on.
    if (claimed["fontObj"].isObject())
        message.set("fontObj",
                    pick(claimed["fontObj"].object(), {"font", "size", "bold", "italic", "underline", "color"}));
    message.set("content", message["content"].toString().left(MAX_CONTENT));
    return message;
}

class Chat final : public Feature {
public:
    Chat() = default;

    // Gives a newcomer the public talk so far. Private messages never enter the history, so they
    // cannot reach him this way.
    void addToSnapshot(Room& room, const Member&, Object& snapshot) override {
        List history;
        for (const Object& message : room.state<ChatState>().history)
            history.push_back(message);
        snapshot.set("roomMessageList", history);
    }

    // Completes, checks, stamps, addresses and numbers the message, in that order, and then
    // delivers it. An injected message has no sender: it skips the chat ban and keeps the sender
    // fields that it came with.
    void say(RoomMessage& received) {
        Object message = completed(received["message"]);
        if (received.sender) {
            if (isBannedFromChat(received.room, *received.sender))
                return;
            stampSender(message, received.room, *received.sender);
        }
        const bool isPrivate = message["messageType"] == "private";
        const Member* receiver = isPrivate ? received.room.member(message["acceptUserID"].toString()) : nullptr;
        // Drops a private message when the room forbids them or its receiver is not here. After
        // this, a null `receiver` means a public message.
        if (isPrivate && (received.room.record["forbidPrivateChatFlag"] == 1 || !receiver))
            return;
        if (receiver)
            addressTo(message, receiver->user);
        else
            addressToAll(message);

        ChatState& state = received.room.state<ChatState>();
        // Numbered only once nothing can drop it any more, so a refused message uses up no number.
        message.set("messageSID", ++state.lastMessageSID);
        const Object out{{"red5Type", "messageEvent"}, {"message", message}};
        if (receiver) {
            receiver->send(out);
            // The sender sees his private message through this copy, as there is no broadcast. One
            // written to himself is sent just once.
            if (received.sender && received.sender != receiver)
                received.sender->send(out);
            return;
        }
        state.history.push_back(message);
        // Each call adds one message, so removing one is enough: 101 become 100.
        if (std::ssize(state.history) > HISTORY_LENGTH)
            state.history.pop_front();
        received.room.broadcast(out);
    }

    // Finds the message by its number in the history alone. For a private message, or one that has
    // dropped out of the history, nothing is sent.
    static void remove(RoomMessage& received) {
        auto& history = received.room.state<ChatState>().history;
        const Value sid = received["message"]["messageSID"];
        const auto found = std::ranges::find_if(history, [&](const Object& kept) { return kept["messageSID"] == sid; });
        if (found == history.end())
            return;
        // Taken out before erase() destroys the element, because clients are sent the stored
        // message and not the copy in the request.
        const Object removed = std::move(*found);
        history.erase(found);
        received.room.broadcast({{"red5Type", "deleteMessageEvent"}, {"message", removed}});
    }

    /// Clients read the switch under a name of its own.
    static void forbidPrivateChat(RoomMessage& received) {
        // Reduced to 0 or 1, so that the record, the clients and the check in say() agree on it.
        const int forbidden = flag(received["forbidPrivateChatFlag"]);
        received.room.record.set("forbidPrivateChatFlag", forbidden);
        received.room.broadcast({{"red5Type", "forbidPrivateChatEvent"},
                                 {"operatorType", received["operatorType"]},
                                 {"forbidPrivateChat", forbidden}});
    }
};

Object faceList() {
    List faces;
    for (int code = 1; code <= FACE_COUNT; ++code)
        faces.push_back(Object{{"id", code}});
    return ProxyCall::success({{"chatfaceList", Object{{"chatface", faces}}}});
}

/// The number before the extension, or 0.
int codeIn(const QString& path, const QString& prefix, const QString& extension) {
    // A path of another form gives 0, which is no face, since codes start at 1. In
    // "/res/face/12.gif", 16 - 10 - 4 = 2 characters are read from position 10, giving 12; toInt()
    // turns anything that is no number into 0.
    if (!path.startsWith(prefix) || !path.endsWith(extension))
        return 0;
    return path.mid(prefix.size(), path.size() - prefix.size() - extension.size()).toInt();
}

} // namespace

void addChat(Service& service) {
    service.accounts.setDefaultHeadImg(
        [&service](const QString& userID) { return service.httpUrl("/res/head/" + userID + ".png"); });
    auto feature = std::make_unique<Chat>();
    // Taken before the feature is moved away. The handler may keep the pointer because the chat
    // application owns the feature from then on.
    Chat* chat = feature.get();
    ChatApplication& application = service.chat;
    application.on("messageEvent", Right::User, [chat](RoomMessage& received) { chat->say(received); });
    application.on("deleteMessageEvent", Right::Manager, &Chat::remove);
    application.on("forbidPrivateChatEvent", Right::Manager, &Chat::forbidPrivateChat);
    application.addFeature(std::move(feature));

    service.proxy.on("chatfaceList", Right::Anyone, [](const ProxyCall&) { return faceList(); });
    service.http.route("/res/face/*", [](const Request& request) {
        const QByteArray picture = facePicture(codeIn(request.path, "/res/face/", ".gif"));
        return picture.isEmpty() ? Response::error(404) : Response::bytes(picture, "image/gif");
    });
    service.http.route("/res/head/*", [](const Request& request) {
        const QString name = request.path.section('/', -1);
        // The limit includes the extension, so the part before it has at most 60 characters.
        if (!name.endsWith(".png") || name.size() > 64)
            return Response::error(404);
        // Cuts off ".png": "42.png" asks for the picture of "42".
        return Response::bytes(headPicture(name.chopped(4)), "image/png");
    });
}

} // namespace parlobox::devserver
