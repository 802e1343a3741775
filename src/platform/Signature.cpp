/*
 * Verifies an Ed25519 signature with OpenSSL's one-shot interface; wrong sizes, failed allocations
 * and failed set-up give the same false as a mismatch.
 */
#include "platform/Signature.h"

#include <memory>
#include <openssl/evp.h>

namespace kv {

bool VerifySignature(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey)
{
    constexpr int KeySize = 32;
    constexpr int SignatureSize = 64;
    // OpenSSL is handed bare pointers with these fixed lengths, so a shorter array would be read
    // past its end.
    if (publicKey.size() != KeySize || signature.size() != SignatureSize)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(publicKey.constData()),
                                    KeySize),
        &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !context)
        return false;
    // Ed25519 signs the message itself: no digest is named.
    if (EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a match; a mismatch gives 0 and other errors may be negative, so the result
    // cannot be used as a plain truth value.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()), SignatureSize,
                            reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()))
           == 1;
}

}  // namespace kv
