/*
 * Sets up the two ends of a live stream over real connections. The shared base connects first, and
 * then the sender attaches its devices and publishes, or the receiver attaches its viewer and
 * plays.
 */
#include "tests/support/media/StreamEnds.h"

#include "tests/support/Testing.h"
#include "tests/support/media/FrameNumber.h"

namespace parlobox {

StreamEnd::StreamEnd(const QString& url, const MediaOptions& options) : engine(options) {
    connection.connect(url);
    EXPECT_TRUE(waitUntil([this] { return connection.connected(); }));
}

Sender::Sender(const QString& url, const QString& name, const MediaOptions& options) : StreamEnd(url, options) {
    publisher.attachCamera(engine.camera());
    publisher.attachMicrophone(engine.microphone());
    stream.publish(name);
    EXPECT_TRUE(waitUntil([this] { return stream.isPublishing(); }));
}

Receiver::Receiver(const QString& url, const QString& name) : StreamEnd(url, {.useSystemDevices = false}) {
    viewer.attach(&player);
    QObject::connect(&viewer, &VideoViewer::frameChanged, &viewer, [this] { viewer.frame(); });
    // Connected before play(), so that the first packets are kept too.
    QObject::connect(&stream, &NetStream::mediaReceived, &viewer,
                     [this](const MediaPacket& packet) { packets.push_back(packet); });
    stream.play(name);
}

bool Receiver::seesPatternMove() {
    std::optional<int> first;
    return waitUntil([&] {
        const auto number = readFrameNumber(viewer.frame());
        // The first readable number stays the reference, and pictures without one are passed over.
        // If it is 7, the wait ends at 10 or later.
        first = first ? first : number;
        return number && framesBetween(*first, *number) >= 3;
    });
}

} // namespace parlobox
