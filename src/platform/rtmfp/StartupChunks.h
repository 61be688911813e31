#pragma once

#include "platform/rtmfp/Packet.h"
#include "platform/rtmfp/Wire.h"

// The chunks of the handshake, in the order in which they appear.

namespace parlobox::rtmfp {

struct InitiatorHello {
    /// Says who is wanted: a service by its address, or a peer by its fingerprint.
    QByteArray discriminator;
    QByteArray tag;

    Chunk encode() const;
    static std::optional<InitiatorHello> parse(const QByteArray& payload);
};

/// A hello that an introducer passes on inside its own session with the wanted peer.
struct ForwardedHello {
    InitiatorHello hello;
    Address replyTo;

    Chunk encode() const;
    static std::optional<ForwardedHello> parse(const QByteArray& payload);
};

struct Redirect {
    QByteArray tag;
    /// The observed address first, then those that the peer reported. None at all means the sender's own.
    std::vector<Address> addresses;

    Chunk encode() const;
    static std::optional<Redirect> parse(const QByteArray& payload);
};

struct ResponderHello {
    QByteArray tag;
    QByteArray cookie;
    QByteArray certificate;

    Chunk encode() const;
    static std::optional<ResponderHello> parse(const QByteArray& payload);
};

struct InitiatorKeying {
    quint32 sessionId = 0;
    QByteArray cookie;
    QByteArray certificate;
    QByteArray component;

    Chunk encode() const;
    static std::optional<InitiatorKeying> parse(const QByteArray& payload);
};

struct CookieChange {
    QByteArray oldCookie;
    QByteArray newCookie;

    Chunk encode() const;
    static std::optional<CookieChange> parse(const QByteArray& payload);
};

struct ResponderKeying {
    quint32 sessionId = 0;
    QByteArray component;

    Chunk encode() const;
    static std::optional<ResponderKeying> parse(const QByteArray& payload);
};

} // namespace parlobox::rtmfp
