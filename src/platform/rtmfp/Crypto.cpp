/*
 * Wraps libcrypto in functions over QByteArray and builds a Diffie-Hellman exchange on it. KeyPair
 * raises the generator to its private key to get the public one, and sharedSecret() raises the far
 * public key to the same exponent once isAcceptable() has passed it. A library failure ends the
 * process through require(), whereas a refused far key gives an empty result.
 */
#include "platform/rtmfp/Crypto.h"

#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <memory>

namespace parlobox::rtmfp {

namespace {

using Number = std::unique_ptr<BIGNUM, decltype(&BN_clear_free)>;

struct Group {
    quint64 id;
    BIGNUM* (*prime)(BIGNUM*);
};

constexpr std::array GROUPS{Group{2, BN_get_rfc2409_prime_1024}, Group{5, BN_get_rfc3526_prime_1536},
                            Group{14, BN_get_rfc3526_prime_2048}, Group{16, BN_get_rfc3526_prime_4096}};
constexpr char GENERATOR = 2;
/// Twice the strength of the largest group.
constexpr qsizetype PRIVATE_KEY_SIZE = 40;
constexpr int MARGIN_BITS = 24;
constexpr int MIN_BITS_OF_EACH_KIND = 16;

/// No input can make these calls fail, only a broken installation; and carrying on would mean weak keys.
void require(bool succeeded) {
    if (!succeeded)
        qFatal("libcrypto failed");
}

const uchar* input(const QByteArray& bytes) {
    return reinterpret_cast<const uchar*>(bytes.constData());
}

uchar* output(QByteArray& bytes) {
    return reinterpret_cast<uchar*>(bytes.data());
}

QByteArray aes(const QByteArray& key, const QByteArray& blocks, bool encrypt) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    const std::array<uchar, AES_BLOCK> start{};
    // EVP_CipherUpdate() may ask for a block more room than its input; the excess is cut off
    // below.
    QByteArray result(blocks.size() + AES_BLOCK, 0);
    int size = 0;
    // With padding off, whole blocks all come out of this one call: 32 bytes give 32. A part block
    // would stay in the context and be missing from the result. A key under 16 bytes ends the
    // process.
    require(context && key.size() >= AES_BLOCK &&
            EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, input(key), start.data(), encrypt) &&
            EVP_CIPHER_CTX_set_padding(context.get(), 0) &&
            EVP_CipherUpdate(context.get(), output(result), &size, input(blocks), static_cast<int>(blocks.size())));
    result.truncate(size);
    return result;
}

Number own(BIGNUM* number) {
    require(number != nullptr);
    return {number, BN_clear_free};
}

Number toNumber(const QByteArray& bytes) {
    return own(BN_bin2bn(input(bytes), static_cast<int>(bytes.size()), nullptr));
}

// Pads with leading zeros, so the number 5 in 4 bytes becomes 00 00 00 05. The size must be enough
// for the number.
QByteArray toBytes(const Number& number, int size) {
    QByteArray bytes(size, 0);
    BN_bn2binpad(number.get(), output(bytes), size);
    return bytes;
}

Number primeOf(quint64 group) {
    const auto found = std::ranges::find(GROUPS, group, &Group::id);
    // An unknown group becomes null here, which ends the process in own().
    return own(found == GROUPS.end() ? nullptr : found->prime(nullptr));
}

Number power(const Number& base, const QByteArray& exponent, const Number& prime) {
    const std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> context(BN_CTX_new(), BN_CTX_free);
    Number result = own(BN_new());
    // The exponent is a private key, so its bits must not show in the timing. This variant needs
    // an odd modulus, which these primes are.
    require(context && BN_mod_exp_mont_consttime(result.get(), base.get(), toNumber(exponent).get(), prime.get(),
                                                 context.get(), nullptr));
    return result;
}

bool isAcceptable(const Number& key, const Number& prime) {
    const Number headroom = own(BN_new());
    require(BN_sub(headroom.get(), prime.get(), key.get()));
    // A key above the prime makes the difference negative, and one just below leaves too few bits:
    // prime - 1 leaves 1, a single bit. The difference must be at least 2^24.
    if (BN_is_negative(headroom.get()) || BN_num_bits(headroom.get()) <= MARGIN_BITS)
        return false;
    // Enough bits of both kinds also keep the key well away from zero.
    const int bits = BN_num_bits(key.get());
    // A key of 2 is binary 10, with one bit of each kind where 16 are needed, so it is refused.
    int ones = 0;
    for (int bit = 0; bit < bits; ++bit)
        ones += BN_is_bit_set(key.get(), bit);
    return std::min(ones, bits - ones) >= MIN_BITS_OF_EACH_KIND;
}

} // namespace

QByteArray secureRandom(qsizetype size) {
    QByteArray bytes(size, 0);
    require(RAND_bytes(output(bytes), static_cast<int>(size)) == 1);
    return bytes;
}

QByteArray sha256(const QByteArray& message) {
    QByteArray digest(SHA256_DIGEST_LENGTH, 0);
    require(SHA256(input(message), message.size(), output(digest)) != nullptr);
    return digest;
}

QByteArray hmacSha256(const QByteArray& key, const QByteArray& message) {
    QByteArray digest(SHA256_DIGEST_LENGTH, 0);
    require(HMAC(EVP_sha256(), input(key), static_cast<int>(key.size()), input(message), message.size(), output(digest),
                 nullptr) != nullptr);
    return digest;
}

bool equalSecrets(const QByteArray& a, const QByteArray& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

QByteArray aesEncrypt(const QByteArray& key, const QByteArray& blocks) {
    return aes(key, blocks, true);
}

QByteArray aesDecrypt(const QByteArray& key, const QByteArray& blocks) {
    return aes(key, blocks, false);
}

KeyPair::KeyPair(quint64 group) : KeyPair(group, secureRandom(PRIVATE_KEY_SIZE)) {}

KeyPair::KeyPair(quint64 group, QByteArray privateKey) : m_group(group), m_privateKey(std::move(privateKey)) {
    const Number prime = primeOf(group);
    // The public key is padded to the length of the prime, 128 bytes in group 2.
    m_publicKey = toBytes(power(toNumber(QByteArray(1, GENERATOR)), m_privateKey, prime), BN_num_bytes(prime.get()));
}

std::optional<QByteArray> KeyPair::sharedSecret(const QByteArray& farPublicKey) const {
    const Number prime = primeOf(m_group);
    const Number farKey = toNumber(farPublicKey);
    if (!isAcceptable(farKey, prime))
        return std::nullopt;
    const Number secret = power(farKey, m_privateKey, prime);
    // Unlike the public key, the secret is sized by its own value, without leading zero bytes.
    // Both ends must use the same form, or keys derived from it would differ.
    return toBytes(secret, BN_num_bytes(secret.get()));
}

} // namespace parlobox::rtmfp
