/*
 * Gathers the code strings that tell what became of a connection or stream, and two helpers that
 * wrap one in a status record. The records have the same three members and differ in their level
 * alone.
 */
#pragma once

#include "platform/amf/Value.h"

/// The `code` members of status records.
namespace parlobox::status {

// These go over the wire as they stand, so a changed letter changes what the other party has to
// match.
inline constexpr char CONNECT_SUCCESS[] = "NetConnection.Connect.Success";
inline constexpr char CONNECT_FAILED[] = "NetConnection.Connect.Failed";
inline constexpr char CONNECT_CLOSED[] = "NetConnection.Connect.Closed";
inline constexpr char CONNECT_REJECTED[] = "NetConnection.Connect.Rejected";
inline constexpr char CALL_FAILED[] = "NetConnection.Call.Failed";

// A link to a peer has NetStream codes, unlike the connection to a server above.
inline constexpr char PEER_CONNECT_SUCCESS[] = "NetStream.Connect.Success";
inline constexpr char PEER_CONNECT_FAILED[] = "NetStream.Connect.Failed";
inline constexpr char PEER_CONNECT_CLOSED[] = "NetStream.Connect.Closed";

inline constexpr char STREAM_FAILED[] = "NetStream.Failed";
inline constexpr char INVALID_ARG[] = "NetStream.InvalidArg";
inline constexpr char PUBLISH_START[] = "NetStream.Publish.Start";
inline constexpr char PUBLISH_BAD_NAME[] = "NetStream.Publish.BadName";
inline constexpr char UNPUBLISH_SUCCESS[] = "NetStream.Unpublish.Success";
inline constexpr char PLAY_RESET[] = "NetStream.Play.Reset";
inline constexpr char PLAY_START[] = "NetStream.Play.Start";
inline constexpr char PLAY_STOP[] = "NetStream.Play.Stop";
inline constexpr char PLAY_FAILED[] = "NetStream.Play.Failed";
inline constexpr char PLAY_STREAM_NOT_FOUND[] = "NetStream.Play.StreamNotFound";
inline constexpr char PLAY_INSUFFICIENT_BW[] = "NetStream.Play.InsufficientBW";
inline constexpr char PLAY_PUBLISH_NOTIFY[] = "NetStream.Play.PublishNotify";
inline constexpr char PLAY_UNPUBLISH_NOTIFY[] = "NetStream.Play.UnpublishNotify";
inline constexpr char PAUSE_NOTIFY[] = "NetStream.Pause.Notify";
inline constexpr char UNPAUSE_NOTIFY[] = "NetStream.Unpause.Notify";
inline constexpr char SEEK_NOTIFY[] = "NetStream.Seek.Notify";

// ServedStream passes the stream's name as the description: a publish of "cam" gives level
// "status", code "NetStream.Publish.Start" and description "cam".
inline Object info(const char* code, const QString& description = {}) {
    return {{"level", "status"}, {"code", code}, {"description", description}};
}

// With this level a client can tell a refusal, such as PUBLISH_BAD_NAME, from a notice.
inline Object error(const char* code, const QString& description = {}) {
    return {{"level", "error"}, {"code", code}, {"description", description}};
}

} // namespace parlobox::status
