#pragma once

#include "platform/rtmfp/Certificate.h"
#include "platform/rtmfp/PacketCipher.h"

namespace parlobox::rtmfp {

/// One end's half of agreeing on a session's keys. Each end sends a component and combines it with the other's.
class KeyExchange {
public:
    KeyExchange(KeyPair key, QByteArray component) : m_key(std::move(key)), m_component(std::move(component)) {}

    /// Takes the strongest group that both offer; nothing if there is none.
    static std::optional<KeyExchange> initiate(const Identity& self, const Certificate& responder);
    /// Takes the group that the initiator chose; nothing if we do not offer it.
    static std::optional<KeyExchange> respond(const Identity& self, const QByteArray& initiatorComponent);

    const QByteArray& component() const { return m_component; }
    /// Nothing if the far end's key is missing or degenerate, or what it asks for makes no sense.
    std::optional<SessionKeys> finish(const Certificate& far, const QByteArray& farComponent) const;

private:
    KeyPair m_key;
    QByteArray m_component;
};

} // namespace parlobox::rtmfp
