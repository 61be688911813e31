/*
 * Maps user ids to live connections for the video application, by the id in the first connect
 * argument.
 */
#include "devserver/core/VideoService.h"

#include "devserver/core/Service.h"

namespace parlobox::devserver {

std::vector<Peer*> VideoService::peersOf(const QString& userID) const {
    std::vector<Peer*> peers;
    for (const auto& [id, peer] : m_peers) {
        if (id == userID)
            peers.push_back(peer);
    }
    return peers;
}

std::optional<QString> VideoService::refusal(Peer& peer, const List& args) {
    // Noted before the answer, so refused connects are in the journal too.
    m_service.journal.add({Journal::Kind::Connect, "video", argument(args, 0)["id"].toString(), peer.instance(), args});
    return m_service.settings.videoRefusal;
}

void VideoService::onConnect(Peer& peer, const List& args) {
    m_peers.emplace_back(argument(args, 0)["id"].toString(), &peer);
}

void VideoService::onDisconnect(Peer& peer) {
    // The list holds bare pointers, so a closed connection must leave it before peersOf() can hand
    // it out.
    std::erase_if(m_peers, [&](const auto& entry) { return entry.second == &peer; });
}

} // namespace parlobox::devserver
