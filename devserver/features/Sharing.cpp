// Shared screens and handwriting boards. Other kinds of client share and publish them; this project has none, so a
// share that the service itself announces comes with a generated stream in its place.

#include "devserver/core/Service.h"
#include "devserver/features/SharedFiles.h"
#include "platform/media/Camera.h"
#include "platform/media/MediaEngine.h"
#include "platform/media/Microphone.h"
#include "platform/media/StreamPublisher.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"

#include <map>

namespace parlobox::devserver {

namespace {

/// Stream names begin with the configuration's `name`; this is the shipped one.
const QString SHIPPED_STREAM_PREFIX = "qmedu";

/// Who shares what in one room, by user id; empty for nobody.
struct SharingState {
    QString screen;
    QString serverBoard;
    QString micBoard;

    QString* boardOf(const Member& member) { return member.isHost() ? &serverBoard : &micBoard; }
};

/// A moving test picture and a tone, published on the server's own video application as a sharing client would.
class GeneratedStream {
public:
    GeneratedStream(Clock& clock, const QString& url, const QString& name, const QString& label)
        : m_engine({{"pattern:" + label}, {"tone:330"}, false}), m_connection(clock, ObjectEncoding::Amf0) {
        m_engine.camera(0)->setMode(SIZE.width(), SIZE.height(), FPS);
        QObject::connect(&m_connection, &NetConnection::netStatus, [this, name](const Value& info) {
            if (info["code"] == status::CONNECT_SUCCESS)
                publish(name);
        });
        m_connection.connect(url);
    }
    Q_DISABLE_COPY_MOVE(GeneratedStream)

private:
    static constexpr QSize SIZE{800, 600};
    static constexpr double FPS = 10;

    void publish(const QString& name) {
        m_stream = std::make_unique<NetStream>(m_connection);
        m_publisher = std::make_unique<StreamPublisher>(m_engine, *m_stream);
        m_publisher->attachCamera(m_engine.camera(0));
        m_publisher->attachMicrophone(m_engine.microphone(0));
        m_stream->publish(name);
    }

    MediaEngine m_engine;
    NetConnection m_connection;
    std::unique_ptr<NetStream> m_stream;
    std::unique_ptr<StreamPublisher> m_publisher;
};

class Sharing final : public Feature {
public:
    explicit Sharing(Service& service) : m_service(service) {
        ChatApplication& chat = service.chat;
        chat.on("screenCapEvent", Right::User, [this](RoomMessage& message) { shareScreen(message); });
        chat.on("handwriteEvent", Right::User, [this](RoomMessage& message) { shareBoard(message); });
        // A snapshot is asked of the board's owner, and its outcome goes back to whoever asked.
        for (const char* type : {"photographScreenCapEvent", "photographHandwriteEvent"})
            chat.on(type, Right::User, [](RoomMessage& message) { forward(message, "acceptUserID", true); });
        for (const char* type :
             {"saveScreenCapEvent", "errorScreenCapEvent", "saveHandwriteEvent", "errorHandwriteEvent"})
            chat.on(type, Right::User, [](RoomMessage& message) { forward(message, "sendUserID", false); });
    }

    void addToSnapshot(Room& room, const Member&, Object& snapshot) override {
        const SharingState& state = room.state<SharingState>();
        snapshot.set("shareScreenUser", recordOf(room, state.screen))
            .set("serverHandwrite", recordOf(room, state.serverBoard))
            .set("micHandwrite", recordOf(room, state.micBoard));
    }

    void onLeave(Room& room, const Member& member) override {
        SharingState& state = room.state<SharingState>();
        if (state.screen == member.id())
            announce(room, "screenCapEvent", member.user, "openScreenCap", false);
        for (QString* board : {&state.serverBoard, &state.micBoard})
            if (*board == member.id())
                announce(room, "handwriteEvent", member.user, "openHandwrite", false);
        forget(room, member.id());
    }

    // The clients end these on their own.
    void onFloorLost(Room& room, const Member& speaker) override { forget(room, speaker.id()); }
    void onModeChange(Room& room) override {
        const SharingState state = std::exchange(room.state<SharingState>(), {});
        stopGenerated("ss_", state.screen);
        for (const QString& board : {state.serverBoard, state.micBoard})
            stopGenerated("hw_", board);
    }

private:
    static Value recordOf(Room& room, const QString& userID) {
        const Member* member = userID.isEmpty() ? nullptr : room.member(userID);
        return member ? Value(member->user) : Value(nullptr);
    }

    /// Only the one to whom the request or the answer is addressed receives it.
    static void forward(RoomMessage& message, const char* addressee, bool fromSender) {
        if (fromSender && message.sender)
            message.body.set("sendUserID", message.sender->id());
        if (const Member* member = message.room.member(message[addressee].toString()))
            member->send(message.body);
    }

    /// The member who shares, provided that the sender may act for him.
    static Member* sharerOf(const RoomMessage& message) {
        Member* member = message.room.member(message["user"]["id"].toString());
        return member && message.mayActFor(*member) ? member : nullptr;
    }

    void shareScreen(RoomMessage& message) {
        Member* member = sharerOf(message);
        if (!member)
            return;
        Room& room = message.room;
        const bool open = message["openScreenCap"] == 1;
        SharingState& state = room.state<SharingState>();
        if (!open && state.screen != member->id())
            return;
        for (const char* size : {"screenWidth", "screenHeight"})
            if (message[size].toNumber() > 0)
                room.record.set(size, message[size].toNumber());
        // One screen at a time: a new share ends the one before.
        if (open && !state.screen.isEmpty() && state.screen != member->id())
            announce(room, "screenCapEvent", recordOf(room, state.screen), "openScreenCap", false);
        stopGenerated("ss_", std::exchange(state.screen, {}));
        if (open) {
            // A shown screen takes the player's place, so those who come later see no file either.
            room.state<SharedFiles>().current = nullptr;
            state.screen = member->id();
            if (!message.sender)
                startGenerated("ss_", *member);
        }
        message.body
            .set("room",
                 Object{{"screenWidth", room.record["screenWidth"]}, {"screenHeight", room.record["screenHeight"]}})
            .set("user", member->user)
            .set("openScreenCap", open ? 1 : 0);
        message.broadcast();
    }

    void shareBoard(RoomMessage& message) {
        Member* member = sharerOf(message);
        if (!member)
            return;
        // The host and the speaker have a board each.
        const bool speaks = member->user["onMic"] == 2;
        if (!member->isHost() && !speaks && message.sender)
            return;
        Room& room = message.room;
        const bool open = message["openHandwrite"] == 1;
        QString& board = *room.state<SharingState>().boardOf(*member);
        if (!open && board != member->id())
            return;
        // A second board of the same kind replaces the first.
        if (open && !board.isEmpty() && board != member->id())
            announce(room, "handwriteEvent", recordOf(room, board), "openHandwrite", false);
        stopGenerated("hw_", std::exchange(board, open ? member->id() : QString()));
        if (open)
            room.state<SharedFiles>().current = nullptr;
        if (open && !message.sender)
            startGenerated("hw_", *member);
        message.body.set("room", room.record).set("user", member->user).set("openHandwrite", open ? 1 : 0);
        message.broadcast();
    }

    static void announce(Room& room, const char* type, const Value& user, const char* flag, bool open) {
        if (!user.isAbsent())
            room.broadcast({{"red5Type", type}, {"room", room.record}, {"user", user}, {flag, open ? 1 : 0}});
    }

    void forget(Room& room, const QString& userID) {
        if (userID.isEmpty())
            return;
        SharingState& state = room.state<SharingState>();
        for (QString* held : {&state.screen, &state.serverBoard, &state.micBoard})
            if (*held == userID)
                held->clear();
        stopGenerated("ss_", userID);
        stopGenerated("hw_", userID);
    }

    void startGenerated(const QString& prefix, const Member& member) {
        const Value& configured = m_service.settings.config["name"];
        const QString webName = configured.isAbsent() ? SHIPPED_STREAM_PREFIX : configured.toString();
        const QString name = prefix + webName + member.id() + '_' + member.user["videoID"].toString();
        stopGenerated(prefix, member.id());
        m_generated.try_emplace(prefix + member.id(), m_service.clock, m_service.rtmpUrl("/video"), name,
                                prefix + member.id());
    }

    void stopGenerated(const QString& prefix, const QString& userID) { m_generated.erase(prefix + userID); }

    Service& m_service;
    /// By prefix and user id.
    std::map<QString, GeneratedStream> m_generated;
};

} // namespace

void addSharing(Service& service) {
    service.chat.addFeature(std::make_unique<Sharing>(service));
}

} // namespace parlobox::devserver
