#include "platform/rtmfp/KeyExchange.h"

#include "platform/rtmfp/Log.h"
#include "platform/rtmfp/Wire.h"

#include <algorithm>
#include <array>

namespace parlobox::rtmfp {

namespace {

constexpr quint64 EPHEMERAL_KEY = 0x0d;
constexpr quint64 EXTRA_RANDOMNESS = 0x0e;
constexpr quint64 HMAC_OFFER = 0x1a;
constexpr quint64 GROUP_CHOICE = 0x1d;
constexpr quint64 NUMBERING_OFFER = 0x1e;

constexpr quint8 SENDS_ALWAYS = 0x04;
constexpr quint8 SENDS_ON_REQUEST = 0x02;
constexpr quint8 REQUESTS = 0x01;

constexpr quint64 HMAC_SIZE = 16;
constexpr quint64 MIN_HMAC_SIZE = 4;
constexpr quint64 MAX_HMAC_SIZE = 32;
constexpr qsizetype SALT_SIZE = 64;

Reader offerOf(const QByteArray& component, quint64 type) {
    return Reader(findOption(Reader(component).options(), type).value_or(QByteArray()));
}

bool asksForIntegrity(const QByteArray& component) {
    return ((offerOf(component, HMAC_OFFER).u8() | offerOf(component, NUMBERING_OFFER).u8()) & REQUESTS) != 0;
}

/// librtmfp writes its keying in this order, asks for neither, and refuses any answer that asks it for them.
bool hasLibrtmfpLayout(const QByteArray& component) {
    const Options options = Reader(component).options();
    return std::ranges::equal(options, std::array{GROUP_CHOICE, EXTRA_RANDOMNESS, HMAC_OFFER, NUMBERING_OFFER}, {},
                              &Option::type) &&
           !asksForIntegrity(component);
}

void offerIntegrity(Writer& out) {
    // Never "always": an end that knows only the checksum could not read us.
    out.option(HMAC_OFFER, Writer().u8(SENDS_ON_REQUEST | REQUESTS).vlu(HMAC_SIZE).data());
    out.option(NUMBERING_OFFER, Writer().u8(SENDS_ON_REQUEST | REQUESTS).data());
}

void writeKey(Writer& out, const Identity& self, const KeyPair& key) {
    if (self.staticKeys.empty())
        out.option(EPHEMERAL_KEY, Writer().vlu(key.group()).bytes(key.publicKey()).data());
    else
        out.option(EXTRA_RANDOMNESS, secureRandom(SALT_SIZE));
}

std::vector<KeyPair> otherKeys(const Identity& self, quint64 group) {
    std::vector<KeyPair> others;
    std::ranges::copy_if(self.staticKeys, std::back_inserter(others),
                         [group](const KeyPair& key) { return key.group() != group; });
    return others;
}

/// A certificate with static keys binds its holder to them, whatever else the component brings.
QByteArray publicKeyOf(const Certificate& far, const Options& component, quint64 group) {
    if (!far.staticKeys.empty())
        return far.staticKeys.contains(group) ? far.staticKeys.at(group) : QByteArray();
    Reader in(findOption(component, EPHEMERAL_KEY).value_or(QByteArray()));
    return in.vlu() == group ? in.rest() : QByteArray();
}

bool isAgreed(const QByteArray& sender, const QByteArray& receiver, quint64 type) {
    const quint8 offer = offerOf(sender, type).u8();
    return (offer & SENDS_ALWAYS) || ((offer & SENDS_ON_REQUEST) && (offerOf(receiver, type).u8() & REQUESTS));
}

std::optional<Protection> protectionFor(const QByteArray& secret, const QByteArray& sender,
                                        const QByteArray& receiver) {
    const QByteArray key = hmacSha256(secret, hmacSha256(receiver, sender));
    Protection protection{key, hmacSha256(secret, key), 0, isAgreed(sender, receiver, NUMBERING_OFFER)};
    if (isAgreed(sender, receiver, HMAC_OFFER)) {
        Reader offer = offerOf(sender, HMAC_OFFER);
        offer.u8();
        const quint64 size = offer.vlu();
        if (size < MIN_HMAC_SIZE || size > MAX_HMAC_SIZE)
            return std::nullopt;
        protection.hmacSize = static_cast<qsizetype>(size);
    }
    return protection;
}

} // namespace

std::optional<KeyExchange> KeyExchange::initiate(const Identity& self, const Certificate& responder) {
    for (const quint64 group : {16, 14, 5, 2}) {
        if (!self.certificate.offers(group) || !responder.offers(group))
            continue;
        const KeyPair key = self.keyIn(group);
        Writer out;
        if (!self.staticKeys.empty())
            out.option(GROUP_CHOICE, Writer().vlu(group).data());
        writeKey(out, self, key);
        if (self.integrity == Integrity::Hmac)
            offerIntegrity(out);
        return KeyExchange(key, out.data(), otherKeys(self, group));
    }
    return std::nullopt;
}

std::optional<KeyExchange> KeyExchange::respond(const Identity& self, const QByteArray& initiatorComponent) {
    Reader choice = offerOf(initiatorComponent, GROUP_CHOICE);
    const quint64 group = choice.remaining() > 0 ? choice.vlu() : offerOf(initiatorComponent, EPHEMERAL_KEY).vlu();
    if (!self.certificate.offers(group))
        return std::nullopt;
    const KeyPair key = self.keyIn(group);
    Writer out;
    if (hasLibrtmfpLayout(initiatorComponent)) {
        // Says outright that neither is wanted, before the key: librtmfp accepts an answer only in this layout. Any
        // other initiator is asked, since it may send an HMAC on request.
        out.option(HMAC_OFFER, Writer().u8(0).vlu(0).data());
        out.option(NUMBERING_OFFER, Writer().u8(0).data());
    } else if (self.integrity == Integrity::Hmac) {
        offerIntegrity(out);
    }
    writeKey(out, self, key);
    return KeyExchange(key, out.data());
}

std::optional<SessionKeys> KeyExchange::finish(const Certificate& far, const QByteArray& farComponent) const {
    const KeyPair& key = keyFor(far, farComponent);
    const auto secret = key.sharedSecret(publicKeyOf(far, Reader(farComponent).options(), key.group()));
    if (!secret)
        return std::nullopt;
    const auto sending = protectionFor(*secret, m_component, farComponent);
    const auto receiving = protectionFor(*secret, farComponent, m_component);
    if (!sending || !receiving)
        return std::nullopt;
    return SessionKeys{*sending, *receiving, &key == &m_key ? std::nullopt : std::optional(key.group())};
}

/// Some services answer in a group of their own choosing, computing with our key in it. That is taken only in a
/// group that both certificates list, where it gives the service nothing that it could not have asked for.
const KeyPair& KeyExchange::keyFor(const Certificate& far, const QByteArray& farComponent) const {
    if (!far.staticKeys.empty())
        return m_key;
    const quint64 group = offerOf(farComponent, EPHEMERAL_KEY).vlu();
    const auto other = std::ranges::find(m_otherKeys, group, &KeyPair::group);
    if (group == m_key.group() || other == m_otherKeys.end() || !far.offers(group))
        return m_key;
    qCInfo(logRtmfp) << "The service answered in Diffie-Hellman group" << group << "instead of" << m_key.group()
                     << "and the session goes on in it";
    return *other;
}

} // namespace parlobox::rtmfp
