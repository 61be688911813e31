#pragma once

#include "platform/rtmfp/Crypto.h"
#include "platform/rtmfp/Packet.h"
#include "platform/rtmfp/StartupChunks.h"

// Handshakes and first flow chunks of other RTMFP programs, as captured on loopback. Each file holds one chunk.

namespace parlobox::rtmfp {

struct Capture {
    Chunk chunk;
    /// The session packet that carried it, and the key that opens that packet; empty for the handshake.
    QByteArray datagram;
    QByteArray key;
};

/// False without PARLOBOX_VECTORS.
bool haveFieldCaptures();
/// `name` as in "m1-ihello".
Capture captured(const char* name);
Chunk chunkOf(const char* name);

/// One static key in group 2, as the peers that know only that group carry it.
QByteArray groupTwoCertificate(const KeyPair& key);

// The checks that librtmfp makes of the other end's keying. Each fails the running test.
void expectServiceAnswerThatLibrtmfpTakes(const ResponderKeying& answer);
/// A peer's answer has no key of its own, since the peer's certificate holds it.
void expectPeerAnswerThatLibrtmfpTakes(const ResponderKeying& answer);
/// A librtmfp publisher's checks of a player.
void expectPlayerKeyingThatLibrtmfpTakes(const InitiatorKeying& keying);

} // namespace parlobox::rtmfp
