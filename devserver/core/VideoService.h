#pragma once

#include "devserver/media/VideoApplication.h"

#include <utility>
#include <vector>

namespace parlobox::devserver {

struct Service;

/// The `video` application. It asks for no login, so that ordinary encoders and players can use it too.
class VideoService final : public VideoApplication {
public:
    explicit VideoService(Service& service) : m_service(service) {}

    /// The connections that gave this user's record, oldest first: a client opens the one it publishes on first.
    std::vector<Peer*> peersOf(const QString& userID) const;

    std::optional<QString> refusal(Peer& peer, const List& args) override;
    void onConnect(Peer& peer, const List& args) override;
    void onDisconnect(Peer& peer) override;

private:
    Service& m_service;
    std::vector<std::pair<QString, Peer*>> m_peers;
};

} // namespace parlobox::devserver
