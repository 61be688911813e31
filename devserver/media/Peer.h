#pragma once

#include "platform/rtmp/Calls.h"

#include <QObject>

namespace parlobox::devserver {

/// One connected client, as an application sees it. It is valid until Application::onDisconnect has returned.
class Peer : public QObject {
public:
    /// What follows the application's name in the address: "room_42" for rtmp://host/chat/room_42.
    virtual QString instance() const = 0;
    virtual void call(const QString& method, const List& args = {}, Responder responder = {}) = 0;
    /// Delivers what was sent so far and ends the connection. onDisconnect follows from the event loop.
    virtual void close() = 0;
};

} // namespace parlobox::devserver
