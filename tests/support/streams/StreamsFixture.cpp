/*
 * Prepares a model, settings and a media engine for the streams under test, and connects them to a
 * local server that records the calls it gets. The constructor brings up the server and the
 * connection before it fills in the model. Queries of the server's state sync first, so that they
 * reflect what the client has already sent.
 */
#include "tests/support/streams/StreamsFixture.h"

namespace parlobox {

StreamsFixture::StreamsFixture(const QStringList& cameras, const QStringList& microphones)
    : media({.cameras = cameras, .microphones = microphones, .useSystemDevices = false}) {
    // Does nothing but answer, which is all that the member sync() needs.
    application.addMethod("sync", [](devserver::Peer&, const List&) { return Value(); });
    // These are recorded instead of acted on, as pairs of a name and its arguments, in the order
    // in which the server gets them.
    for (const char* method : {"room", "startStreaming", "stopStreaming", "startCopyStream"})
        application.addMethod(method, [this, method](devserver::Peer&, const List& args) {
            m_calls.push_back(List{method, args});
            return Value();
        });
    server.addApplication("video", application);
    EXPECT_TRUE(server.listen());
    connection.connect(QString("rtmp://127.0.0.1:%1/video").arg(server.port()));
    EXPECT_TRUE(waitUntil([&] { return connection.connected(); }));
    Connections& connections = model.connections;
    // One connection serves all three roles, so a single sync() covers whatever is sent on any of
    // them.
    connections.red5NetConnection = connections.publishVideoNetConnection = connections.videoNetConnection =
        &connection;

    core.lang.addLang(readFile(sourcePath("assets/lang/zh_CN/zh_CN.xml")));
    core.lang.addLang(readFile(sourcePath("assets/lang/en_US/en_US.xml")));
    model.deployment.red5Method = "room";
    // The parse result is dereferenced unchecked, so this text must stay well-formed.
    model.webConfig = *XmlElement::parse("<config><defaultQuality>80</defaultQuality>"
                                         "<defaultVideoKeyFrameInterval>20</defaultVideoKeyFrameInterval>"
                                         "<defaultAudioRate>22</defaultAudioRate></config>");
    model.config.webName = "web";
    model.config.rtmptVideoType = "1";
    model.config.defaultVideoBandwidth = 32768;
    core.stores.getSettingLSO();
    model.settings.videoModeWitdh = 320;
    model.settings.videoModeHeigth = 240;
    model.settings.videoModeFPS = 15;
    model.live.currentUser = makeUser("7", "Grace");
    // makeUser gives an ordinary user, so the type is raised afterwards.
    model.self().userType = User::USER_TYPE_ISSERVER;
    model.live.currentRoom = std::make_shared<Room>();
    core.ticker.restart();
    QObject::connect(&streams, &Streams::rePlayVideo, [this](const QString& id) { replays.append(id); });
}

// Users made here differ in id and name alone: they share the videoID "v" and the ordinary type. A
// test that needs otherwise changes the returned user.
UserPtr StreamsFixture::makeUser(const QString& id, const QString& name) {
    auto user = std::make_shared<User>();
    user->id = id;
    user->name = name;
    user->videoID = "v";
    user->userType = User::USER_TYPE_ISUSER;
    return user;
}

void StreamsFixture::sync() {
    // Twice, since a stream is created in one exchange and published or played in the next.
    for (int round = 0; round < 2 && connection.connected(); ++round) {
        bool answered = false;
        connection.call("sync", {}, {[&](const Value&) { answered = true; }});
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }
}

void StreamsFixture::advance(Milliseconds span) {
    // What was sent before the call reaches the server while the clock still shows the old time.
    // The callback lets traffic caused by the advance settle too.
    sync();
    clock.advance(span, [this] { sync(); });
}

QStringList StreamsFixture::liveStreams() {
    sync();
    return relay.names();
}

int StreamsFixture::viewersOf(const QString& name) {
    sync();
    return relay.viewerCount(name);
}

// Hands over the record and leaves it empty, so a second call returns just what came in between.
// Calling this before the action under test discards the calls of the setup.
List StreamsFixture::takeCalls() {
    sync();
    return std::exchange(m_calls, {});
}

Value StreamsFixture::stored(const char* key) const {
    // Settings that were never stored are looked up in an empty object, so a missing store is no
    // error.
    return core.stores.getLocalShareObj(model.config.settingLocalSOName()).value_or(Object())[key];
}

} // namespace parlobox
