#include "platform/rtmfp/KeyExchange.h"

#include "platform/rtmfp/Wire.h"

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

KeyExchange begin(const Identity& self, quint64 group, Mode role) {
    const KeyPair key = self.keyIn(group);
    Writer out;
    if (self.staticKeys.empty()) {
        out.option(EPHEMERAL_KEY, Writer().vlu(group).bytes(key.publicKey()).data());
    } else {
        if (role == Mode::Initiator)
            out.option(GROUP_CHOICE, Writer().vlu(group).data());
        out.option(EXTRA_RANDOMNESS, secureRandom(SALT_SIZE));
    }
    if (self.integrity == Integrity::Hmac) {
        // Never "always": an end that knows only the checksum could not read us.
        out.option(HMAC_OFFER, Writer().u8(SENDS_ON_REQUEST | REQUESTS).vlu(HMAC_SIZE).data());
        out.option(NUMBERING_OFFER, Writer().u8(SENDS_ON_REQUEST | REQUESTS).data());
    }
    return {key, out.data()};
}

/// A certificate with static keys binds its holder to them, whatever else the component brings.
QByteArray publicKeyOf(const Certificate& far, const Options& component, quint64 group) {
    if (!far.staticKeys.empty())
        return far.staticKeys.contains(group) ? far.staticKeys.at(group) : QByteArray();
    Reader in(findOption(component, EPHEMERAL_KEY).value_or(QByteArray()));
    return in.vlu() == group ? in.rest() : QByteArray();
}

Reader offerOf(const QByteArray& component, quint64 type) {
    return Reader(findOption(Reader(component).options(), type).value_or(QByteArray()));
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
        if (self.certificate.offers(group) && responder.offers(group))
            return begin(self, group, Mode::Initiator);
    }
    return std::nullopt;
}

std::optional<KeyExchange> KeyExchange::respond(const Identity& self, const QByteArray& initiatorComponent) {
    Reader choice = offerOf(initiatorComponent, GROUP_CHOICE);
    const quint64 group = choice.remaining() > 0 ? choice.vlu() : offerOf(initiatorComponent, EPHEMERAL_KEY).vlu();
    if (!self.certificate.offers(group))
        return std::nullopt;
    return begin(self, group, Mode::Responder);
}

std::optional<SessionKeys> KeyExchange::finish(const Certificate& far, const QByteArray& farComponent) const {
    const auto secret = m_key.sharedSecret(publicKeyOf(far, Reader(farComponent).options(), m_key.group()));
    if (!secret)
        return std::nullopt;
    const auto sending = protectionFor(*secret, m_component, farComponent);
    const auto receiving = protectionFor(*secret, farComponent, m_component);
    if (!sending || !receiving)
        return std::nullopt;
    return SessionKeys{*sending, *receiving};
}

} // namespace parlobox::rtmfp
