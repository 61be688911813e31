/*
 * Connects the relay messages of the bus to the video servers. The two commands are passed on as
 * remote calls, while a settings message stores a user's new streaming source and then has the
 * streams published and played again. A call is dropped when its connection is null.
 */
#include "client/streams/StreamRelay.h"

#include "client/core/Core.h"
#include "client/streams/Streams.h"
#include "platform/net/NetConnection.h"

namespace parlobox {

StreamRelay::StreamRelay(Streams& streams) : m_streams(streams), m_model(streams.core.model) {
    QmliveController& bus = streams.core.bus;
    bus.addCommand(StreamingEvent::STREAMING_EVENT,
                   [this](const Value& event) { startStreaming(parse<StreamingEvent>(event)); });
    bus.addCommand(StartCopyStreamEvent::START_COPY_STREAM_EVENT,
                   [this](const Value& event) { startCopyStream(parse<StartCopyStreamEvent>(event)); });
    bus.handle(StreamingEvent::STREAMING_SETTINGS_EVENT, this, &StreamRelay::onSettings);
}

void StreamRelay::startStreaming(const StreamingEvent& event) {
    if (NetConnection* connection = m_model.connections.videoNetConnection)
        connection->call("startStreaming",
                         {event.userID, event.srcRtmp, event.streamID, event.descRtmp, event.hasCamera, event.hasMic});
}

// Unlike startStreaming(), this goes over the publishing connection and sends no user ID. The
// arguments are positional, so their order is part of the protocol.
void StreamRelay::startCopyStream(const StartCopyStreamEvent& event) {
    if (NetConnection* connection = m_model.connections.publishVideoNetConnection)
        connection->call("startCopyStream",
                         {event.srcRtmp, event.streamID, event.descArrRtmp, event.hasCamera, event.hasMic});
}

void StreamRelay::onSettings(const StreamingEvent& event) {
    NetConnection* connection = m_model.connections.videoNetConnection;
    // Only "" withdraws the source; a message that lacks one stops no relay.
    if (connection && m_model.isSelf(event.userID) && event.srcRtmp == "")
        connection->call("stopStreaming", {event.userID});
    // The source has to be stored before the replay, because VideoView::start() reads it to decide
    // whether the stream's name gets the "streaming_" prefix.
    setStreamingSrc(event.userID, event.srcRtmp);
    m_streams.localVideo.publishIfNeeded();
    emit m_streams.rePlayVideo(event.userID);
}

void StreamRelay::setStreamingSrc(const QString& userID, const QString& streamingSrc) {
    LiveRoom& live = m_model.live;
    // One user can hold several of these posts at once, so the loop does not stop at the first
    // match. The row in the user list is updated separately, and holders of other records learn of
    // it by the signal.
    for (const UserPtr& user :
         {live.currentUser(), live.currentServerUser(), live.currentMicUser(), live.currentShareScreenUser()})
        if (user && user->id() == userID)
            user->streamingSrc = streamingSrc;
    live.userList.update(userID, [&](User& row) { row.streamingSrc = streamingSrc; });
    emit m_streams.streamingSrcChanged(userID, streamingSrc);
}

} // namespace parlobox
