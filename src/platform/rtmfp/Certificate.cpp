/*
 * Encodes and decodes the option lists that describe an endpoint or name a wanted one. Identity
 * writes its options and passes them through Certificate::parse(), so its own certificate gets its
 * fingerprint and key groups in the same way as a received one. isSelectedBy() then matches a
 * certificate against a discriminator.
 */
#include "platform/rtmfp/Certificate.h"

#include "platform/rtmfp/Wire.h"

#include <algorithm>

namespace parlobox::rtmfp {

namespace {

constexpr quint64 HOSTNAME = 0x00;
constexpr quint64 ANCILLARY_DATA = 0x0a;
constexpr quint64 EXTRA_RANDOMNESS = 0x0e;
constexpr quint64 FINGERPRINT = 0x0f;
constexpr quint64 EPHEMERAL_GROUP = 0x15;
constexpr quint64 STATIC_KEY = 0x1d;

constexpr qsizetype RANDOMNESS_SIZE = 64;

/// What precedes the first marker. Only this counts, as only this is fingerprinted.
std::optional<QByteArray> canonicalSection(const QByteArray& certificate) {
    // An empty item is the marker. With items taking 4 and 6 bytes before it, end stops at 10;
    // without a marker it reaches the end of the input.
    Reader in(certificate);
    qsizetype end = 0;
    while (in.remaining() > 0 && !in.counted().isEmpty())
        end = in.position();
    return in.result(certificate.left(end));
}

} // namespace

QByteArray serviceDiscriminator(const QByteArray& uri) {
    return Writer().option(ANCILLARY_DATA, uri).data();
}

QByteArray peerDiscriminator(const QByteArray& fingerprint) {
    return Writer().option(FINGERPRINT, fingerprint).data();
}

std::optional<QByteArray> wantedFingerprint(const QByteArray& discriminator) {
    return findOption(Reader(discriminator).options(), FINGERPRINT);
}

bool Certificate::isSelectedBy(const QByteArray& discriminator) const {
    const Options options = Reader(discriminator).options();
    // A wanted fingerprint decides alone, whatever else is asked for.
    if (const auto wanted = findOption(options, FINGERPRINT))
        return *wanted == fingerprint;
    const auto wantedHost = findOption(options, HOSTNAME);
    if (wantedHost && wantedHost != hostname)
        return false;
    // The ancillary value itself is not compared, so any service fits. Without that option a
    // matching hostname is required, and an empty discriminator selects nobody.
    return findOption(options, ANCILLARY_DATA) ? isService : wantedHost.has_value();
}

std::optional<Certificate> Certificate::parse(const QByteArray& bytes) {
    const auto canonical = canonicalSection(bytes);
    if (!canonical)
        return std::nullopt;
    Reader in(*canonical);
    const Options options = in.options();
    Certificate certificate{bytes, sha256(*canonical), findOption(options, HOSTNAME),
                            findOption(options, ANCILLARY_DATA).has_value()};
    for (const Option& option : options) {
        Reader value(option.value);
        // Both key options begin with the group number. Of two static keys for one group,
        // emplace() keeps the first.
        const quint64 group = value.vlu();
        if (option.type == STATIC_KEY)
            certificate.staticKeys.emplace(group, value.rest());
        else if (option.type == EPHEMERAL_GROUP)
            certificate.ephemeralGroups.insert(group);
    }
    return in.result(std::move(certificate));
}

Identity Identity::forPeer(const std::vector<quint64>& groups, Integrity integrity) {
    Identity identity{.integrity = integrity};
    Writer out;
    for (const quint64 group : groups) {
        const KeyPair& key = identity.staticKeys.emplace_back(group);
        out.option(STATIC_KEY, Writer().vlu(group).bytes(key.publicKey()).data());
    }
    identity.certificate = *Certificate::parse(out.data());
    return identity;
}

Identity Identity::forService() {
    Writer out;
    out.option(ANCILLARY_DATA);
    for (const quint64 group : {2, 5, 14})
        out.option(EPHEMERAL_GROUP, Writer().vlu(group).data());
    // The other options are the same for every service, so only these random bytes give each its
    // own fingerprint.
    return {*Certificate::parse(out.option(EXTRA_RANDOMNESS, secureRandom(RANDOMNESS_SIZE)).data())};
}

KeyPair Identity::keyIn(quint64 group) const {
    const auto found = std::ranges::find(staticKeys, group, &KeyPair::group);
    // An identity from forService() has no static keys and so gets a new pair on each call.
    return found == staticKeys.end() ? KeyPair(group) : *found;
}

} // namespace parlobox::rtmfp
