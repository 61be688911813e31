#pragma once

#include "platform/rtmfp/Crypto.h"

#include <QByteArray>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace parlobox::rtmfp {

constexpr qsizetype FINGERPRINT_SIZE = 32;

// A discriminator says whom a hello is for.
QByteArray serviceDiscriminator(const QByteArray& uri);
QByteArray peerDiscriminator(const QByteArray& fingerprint);
std::optional<QByteArray> wantedFingerprint(const QByteArray& discriminator);

struct Certificate {
    QByteArray bytes;
    /// In hexadecimal, this is the peer id.
    QByteArray fingerprint;
    std::optional<QByteArray> hostname;
    bool isService = false;
    /// By group. Only the holder of such a key can use the certificate, which is what makes a peer id unforgeable.
    std::map<quint64, QByteArray> staticKeys;
    std::set<quint64> ephemeralGroups;

    bool offers(quint64 group) const { return staticKeys.contains(group) || ephemeralGroups.contains(group); }
    bool isSelectedBy(const QByteArray& discriminator) const;
    /// Which of two ends that call each other at once stays the caller.
    bool prevailsOver(const Certificate& other) const { return bytes.compare(other.bytes) <= 0; }

    static std::optional<Certificate> parse(const QByteArray& bytes);
};

/// Whether to negotiate an HMAC and numbered packets. With an end that does not, the checksum is used anyway.
enum class Integrity { Hmac, Checksum };

/// An endpoint's own certificate, with the secrets behind it.
struct Identity {
    Certificate certificate;
    std::vector<KeyPair> staticKeys;
    Integrity integrity = Integrity::Hmac;

    /// A new peer id. Some peers know only group 2, and some services want more.
    static Identity forPeer(const std::vector<quint64>& groups = {2, 14}, Integrity integrity = Integrity::Hmac);
    /// A service runs for long, so it makes a new key for every session.
    static Identity forService();

    /// The static key of an offered group, or else a new one.
    KeyPair keyIn(quint64 group) const;
};

} // namespace parlobox::rtmfp
