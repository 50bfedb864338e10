#pragma once
// Digests and message authentication codes over raw bytes (OpenSSL; Keccak-256 from Crypto++).
#include "base/crypto/bytes.h"

#include <array>
#include <cstdint>

namespace vantrell {

using Digest256 = std::array<std::uint8_t, 32>;
using Digest384 = std::array<std::uint8_t, 48>;
using Digest512 = std::array<std::uint8_t, 64>;

Digest256 sha256(ByteView data);
Digest512 sha512(ByteView data);

Digest256 hmac_sha256(ByteView key, ByteView data);
Digest384 hmac_sha384(ByteView key, ByteView data);
Digest512 hmac_sha512(ByteView key, ByteView data);

// The original Keccak-256 (padding 0x01, as Ethereum uses), not SHA3-256.
Digest256 keccak256(ByteView data);

}  // namespace vantrell
