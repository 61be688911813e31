#pragma once

#include "platform/system/Observable.h"

namespace parlobox {

class ConnectionChain;
struct Core;
struct Environment;
class MediaAddresses;
class Portal;
struct ProxyReply;

/// The way into a room: login, kick lock, room lookup and room password, up to the first connection.
class Entry : public QObject {
    Q_OBJECT

public:
    Entry(Core& core, const Environment& environment, MediaAddresses& addresses, ConnectionChain& connections,
          Portal& portal);

    /// From a login until it fails or the stay ends; the login buttons are disabled meanwhile.
    Observable<bool> underWay;
    /// The room password has been accepted.
    Observable<bool> roomPasswordAccepted;
    /// A room lookup has been refused, so the user needs to see the room number.
    Observable<bool> showRoomID;

    /// Logs in with the model's launch values.
    void login();
    void enterRoom(const QString& roomID);
    /// Loads the model's `roomID` with its settings, and connects to it if `connFlag`.
    void getRoomInfo(bool connFlag = true);
    void checkRoomPassword(const QString& roomPassword);

signals:
    void enteringRoom();

private:
    void begin();
    void reset();
    void onLoginReply(const ProxyReply& reply);
    /// True, after telling the user, while this device is locked out of the room.
    bool checkKickLocalSO();
    void onRoomInfoReply(const ProxyReply& reply, bool connFlag);
    bool roomDecidesRole() const;
    bool needsRoomPassword() const;
    void onRoomPasswordReply(const ProxyReply& reply);
    void connectVideo();
    void fail(const ProxyReply& reply);
    void goBack();

    Core& m_core;
    const Environment& m_environment;
    MediaAddresses& m_addresses;
    ConnectionChain& m_connections;
    Portal& m_portal;
    /// Owns the latest lookup; the reply to an earlier one could bring back a room that was given up.
    std::unique_ptr<QObject> m_lookup;
};

} // namespace parlobox
