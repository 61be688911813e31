#pragma once

#include "platform/rtmfp/Certificate.h"
#include "platform/rtmfp/PacketCipher.h"

namespace parlobox::rtmfp {

/// One end's half of agreeing on a session's keys. Each end sends a component and combines it with the other's.
class KeyExchange {
public:
    /// `otherKeys` are our static keys in the groups that were not chosen.
    KeyExchange(KeyPair key, QByteArray component, std::vector<KeyPair> otherKeys = {})
        : m_key(std::move(key)), m_component(std::move(component)), m_otherKeys(std::move(otherKeys)) {}

    /// Takes the strongest group that both offer; nothing if there is none.
    static std::optional<KeyExchange> initiate(const Identity& self, const Certificate& responder);
    /// Takes the group that the initiator chose; nothing if we do not offer it. An initiator with librtmfp's layout,
    /// which asks for neither an HMAC nor numbered packets, is told that it gets neither.
    static std::optional<KeyExchange> respond(const Identity& self, const QByteArray& initiatorComponent);

    const QByteArray& component() const { return m_component; }
    /// Nothing if the far end's key is missing or degenerate, or what it asks for makes no sense.
    std::optional<SessionKeys> finish(const Certificate& far, const QByteArray& farComponent) const;

private:
    const KeyPair& keyFor(const Certificate& far, const QByteArray& farComponent) const;

    KeyPair m_key;
    QByteArray m_component;
    std::vector<KeyPair> m_otherKeys;
};

} // namespace parlobox::rtmfp
