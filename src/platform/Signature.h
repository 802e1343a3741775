// Checking a detached Ed25519 signature, as update packages carry.
#pragma once

#include <QByteArray>

namespace kv {

// Whether `signature` (64 bytes) is the Ed25519 signature of `data` by the
// holder of `publicKey` (the 32 raw bytes of the public key).
bool VerifySignature(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey);

}  // namespace kv
