#pragma once

#include <QByteArray>

#include <optional>

// The primitives of RTMFP's cryptography profile (RFC 7425), all from libcrypto.

namespace parlobox::rtmfp {

constexpr qsizetype AES_BLOCK = 16;

QByteArray secureRandom(qsizetype size);
QByteArray sha256(const QByteArray& message);
QByteArray hmacSha256(const QByteArray& key, const QByteArray& message);
/// Takes the same time wherever the two differ.
bool equalSecrets(const QByteArray& a, const QByteArray& b);

/// AES-128 in CBC mode with a zero start vector, over whole blocks. The key's first 16 bytes are used.
QByteArray aesEncrypt(const QByteArray& key, const QByteArray& blocks);
QByteArray aesDecrypt(const QByteArray& key, const QByteArray& blocks);

/// One end's key in a Diffie-Hellman exchange.
class KeyPair {
public:
    /// The groups are 2, 5, 14 and 16.
    explicit KeyPair(quint64 group);
    KeyPair(quint64 group, QByteArray privateKey);

    quint64 group() const { return m_group; }
    const QByteArray& publicKey() const { return m_publicKey; }
    /// Nothing if the far key is degenerate, since the secret could then be guessed.
    std::optional<QByteArray> sharedSecret(const QByteArray& farPublicKey) const;

private:
    quint64 m_group;
    QByteArray m_privateKey;
    QByteArray m_publicKey;
};

} // namespace parlobox::rtmfp
