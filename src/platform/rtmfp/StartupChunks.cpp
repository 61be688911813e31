/*
 * Turns the handshake's chunks into bytes and back. Each parse() reads the fields in the order in
 * which its encode() wrote them, so the two must change together. Fields of variable length carry
 * a count, except a last one that simply takes the rest. A payload that ends too early gives no
 * result.
 */
#include "platform/rtmfp/StartupChunks.h"

namespace parlobox::rtmfp {

namespace {

/// Nothing is signed in this profile; this byte stands in the signature's place.
constexpr quint8 NO_SIGNATURE = 'X';

} // namespace

Chunk InitiatorHello::encode() const {
    return {ChunkType::InitiatorHello, Writer().counted(discriminator).bytes(tag).data()};
}

std::optional<InitiatorHello> InitiatorHello::parse(const QByteArray& payload) {
    Reader in(payload);
    // Braces evaluate their contents from left to right, which the reads depend on; function
    // arguments in parentheses would have no fixed order. The bytes 2, 'a', 'b', 'c' give the
    // discriminator "ab" and the tag "c".
    return in.result(InitiatorHello{in.counted(), in.rest()});
}

Chunk ForwardedHello::encode() const {
    return {ChunkType::ForwardedHello,
            Writer().counted(hello.discriminator).address(replyTo, Origin::Observed).bytes(hello.tag).data()};
}

std::optional<ForwardedHello> ForwardedHello::parse(const QByteArray& payload) {
    Reader in(payload);
    // Read into variables because the address lies between the two fields of the hello.
    const QByteArray discriminator = in.counted();
    const Address replyTo = in.address();
    return in.result(ForwardedHello{{discriminator, in.rest()}, replyTo});
}

Chunk Redirect::encode() const {
    Writer out;
    out.counted(tag);
    // Only the first element is marked as observed, which is told by its place in memory, so the
    // loop must go by reference.
    for (const Address& address : addresses)
        out.address(address, &address == addresses.data() ? Origin::Observed : Origin::Reported);
    return {ChunkType::Redirect, out.data()};
}

std::optional<Redirect> Redirect::parse(const QByteArray& payload) {
    Reader in(payload);
    Redirect redirect{in.counted()};
    // A truncated address ends the loop too, as a failed read leaves nothing remaining. result()
    // then discards the whole list.
    while (in.remaining() > 0)
        redirect.addresses.push_back(in.address());
    return in.result(redirect);
}

Chunk ResponderHello::encode() const {
    return {ChunkType::ResponderHello, Writer().counted(tag).counted(cookie).bytes(certificate).data()};
}

std::optional<ResponderHello> ResponderHello::parse(const QByteArray& payload) {
    Reader in(payload);
    return in.result(ResponderHello{in.counted(), in.counted(), in.rest()});
}

Chunk InitiatorKeying::encode() const {
    return {ChunkType::InitiatorKeying,
            Writer().u32(sessionId).counted(cookie).counted(certificate).counted(component).u8(NO_SIGNATURE).data()};
}

std::optional<InitiatorKeying> InitiatorKeying::parse(const QByteArray& payload) {
    Reader in(payload);
    // The certificate is counted here, unlike in ResponderHello, because the component follows it.
    // The byte after the component is left unread, and result() does not mind leftovers.
    return in.result(InitiatorKeying{in.u32(), in.counted(), in.counted(), in.counted()});
}

Chunk CookieChange::encode() const {
    return {ChunkType::CookieChange, Writer().counted(oldCookie).bytes(newCookie).data()};
}

std::optional<CookieChange> CookieChange::parse(const QByteArray& payload) {
    Reader in(payload);
    return in.result(CookieChange{in.counted(), in.rest()});
}

Chunk ResponderKeying::encode() const {
    return {ChunkType::ResponderKeying, Writer().u32(sessionId).counted(component).u8(NO_SIGNATURE).data()};
}

std::optional<ResponderKeying> ResponderKeying::parse(const QByteArray& payload) {
    Reader in(payload);
    return in.result(ResponderKeying{in.u32(), in.counted()});
}

} // namespace parlobox::rtmfp
