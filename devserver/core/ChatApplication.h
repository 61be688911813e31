#pragma once

#include "devserver/core/Feature.h"
#include "devserver/core/RoomMessage.h"
#include "devserver/media/Application.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace parlobox::devserver {

struct Service;

/// The `chat` application: admits users to rooms, and hands their messages to the features.
class ChatApplication final : public Application {
public:
    using Handler = std::function<void(RoomMessage&)>;

    explicit ChatApplication(Service& service);

    /// The server method that takes every room message.
    static QString messageMethod();

    void addFeature(std::unique_ptr<Feature> feature) { m_features.push_back(std::move(feature)); }
    /// Calls one of Feature's hooks on every feature.
    void notify(auto hook, auto&... args) const {
        for (const auto& feature : m_features)
            std::invoke(hook, *feature, args...);
    }
    /// Messages of a type without a handler, or from a sender without the right, are dropped.
    void on(const QString& type, Right right, Handler handler);
    /// For a message that changes nothing here and goes to everyone as it is.
    void relay(const QString& type, Right right);
    /// Decides what a member may do on the shared object of this name. An object without a rule is refused to every
    /// client, since no client uses one; the service's own changes need none.
    using SharedObjectRule = std::function<bool(const Member& member, const rtmp::SharedObjectEvent& event)>;
    void onSharedObject(const QString& name, SharedObjectRule rule);

    /// Applies a message as if `sender`, or the service itself, had sent it. One of the service's own that has no
    /// handler is broadcast as it is. False when it is dropped for its type or for a missing right.
    bool apply(Room& room, const Object& message, Member* sender = nullptr);
    /// Ends the member's stay, first sending a disconnect notice when `errorClass` is given.
    void putOut(Room& room, Member& member, const Text& errorClass = {});
    /// What the member would be sent on coming in now.
    Object snapshot(Room& room, const Member& receiver) const;

    std::optional<QString> refusal(Peer& peer, const List& args) override;
    void onConnect(Peer& peer, const List& args) override;
    void onDisconnect(Peer& peer) override;
    SharedObjects* sharedObjects(Peer& peer) override;
    bool permits(Peer& peer, const rtmp::SharedObjectMessage& request, const rtmp::SharedObjectEvent& event) override;

private:
    struct Route {
        Right right = Right::Server;
        Handler handler;
    };

    Room* roomOf(const Peer& peer) const;
    Member* memberOf(const Peer& peer) const;
    Member& admit(Room& room, Peer& peer, const Value& claimed);
    void receive(const Peer& peer, const Value& message);
    void leave(Room& room, const Member& member, const QString& errorClass);
    Object joinNotice(const Room& room, const Member& joiner) const;

    Service& m_service;
    std::vector<std::unique_ptr<Feature>> m_features;
    QHash<QString, Route> m_routes;
    QHash<QString, SharedObjectRule> m_sharedObjectRules;
    /// Clients sort these ids as text, so they start high enough to keep their length.
    int m_lastClientID = 1'000'000;
};

} // namespace parlobox::devserver
