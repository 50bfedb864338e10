#pragma once
// Ed25519 signatures (RFC 8032) from raw 32-byte keys.
#include "base/crypto/bytes.h"

#include <array>
#include <cstdint>
#include <expected>

namespace vantrell {

using Ed25519PublicKey = std::array<std::uint8_t, 32>;
using Ed25519Signature = std::array<std::uint8_t, 64>;

// The public key of a 32-byte private key (the RFC 8032 seed).
std::expected<Ed25519PublicKey, CryptoError> ed25519_public_key(ByteView private_key);
std::expected<Ed25519Signature, CryptoError> ed25519_sign(ByteView private_key, ByteView message);
// False for a bad signature and for a malformed key or signature alike.
bool ed25519_verify(ByteView public_key, ByteView message, ByteView signature);

}  // namespace vantrell
