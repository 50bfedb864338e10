#pragma once
// ECDSA on secp256k1 with public-key recovery (libsecp256k1), as wallet-signed requests use.
#include "base/crypto/bytes.h"

#include <array>
#include <cstdint>
#include <expected>

namespace vantrell {

struct RecoverableSignature {
  std::array<std::uint8_t, 32> r{};
  std::array<std::uint8_t, 32> s{};  // always the low-S form
  std::uint8_t recovery_id = 0;      // 0 to 3

  // r, s and the recovery id plus `v_offset` (27 for Ethereum's v), 65 bytes.
  std::array<std::uint8_t, 65> to_rsv(std::uint8_t v_offset = 0) const;
};

// Signs a 32-byte digest (RFC 6979 deterministic nonce) with a 32-byte private key.
std::expected<RecoverableSignature, CryptoError> secp256k1_sign_recoverable(ByteView private_key,
                                                                            ByteView digest);
// 0x04 || X || Y.
std::expected<std::array<std::uint8_t, 65>, CryptoError> secp256k1_public_key(ByteView private_key);
// 0x02/0x03 || X.
std::expected<std::array<std::uint8_t, 33>, CryptoError> secp256k1_public_key_compressed(
    ByteView private_key);
// The uncompressed public key that made `signature` over `digest`.
std::expected<std::array<std::uint8_t, 65>, CryptoError> secp256k1_recover(
    ByteView digest, const RecoverableSignature& signature);

}  // namespace vantrell
