#pragma once

#include "client/core/QmliveController.h"

namespace parlobox {

class Streams;

/// Asks the video server to relay a stream, or tells the room of a user's streaming source.
struct StreamingEvent {
    static constexpr EventType STREAMING_EVENT{"streamingEvent"};
    static constexpr EventType STREAMING_SETTINGS_EVENT{"streamingSettingsEvent"};

    Text userID;
    Text streamID;
    Text srcRtmp;
    Text descRtmp;
    int hasCamera = 0;
    int hasMic = 0;

    void fields(auto&& visit) {
        visit("userID", userID, NEEDED);
        visit("streamID", streamID);
        visit("srcRtmp", srcRtmp);
        visit("descRtmp", descRtmp);
        visit("hasCamera", hasCamera);
        visit("hasMic", hasMic);
    }
};

/// Asks the video server to copy a stream to other servers.
struct StartCopyStreamEvent {
    static constexpr EventType START_COPY_STREAM_EVENT{"startCopyStreamEvent"};

    Text streamID;
    Text srcRtmp;
    Text descArrRtmp;
    int hasCamera = 0;
    int hasMic = 0;

    void fields(auto&& visit) {
        visit("streamID", streamID);
        visit("srcRtmp", srcRtmp);
        visit("descArrRtmp", descArrRtmp);
        visit("hasCamera", hasCamera);
        visit("hasMic", hasMic);
    }
};

/// The commands and the handler of the relay messages.
class StreamRelay {
public:
    explicit StreamRelay(Streams& streams);

private:
    void startStreaming(const StreamingEvent& event);
    void startCopyStream(const StartCopyStreamEvent& event);
    void onSettings(const StreamingEvent& event);
    void setStreamingSrc(const QString& userID, const QString& streamingSrc);

    Streams& m_streams;
    QmliveModelLocator& m_model;
};

} // namespace parlobox
