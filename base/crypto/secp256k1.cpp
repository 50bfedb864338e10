#include "base/crypto/secp256k1.h"

#include "base/crypto/random.h"
#include "base/error/panic.h"

#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <algorithm>

namespace vantrell {
namespace {

// One context for the process, randomized once against side channels. Signing, key
// derivation and recovery only read it, so threads share it.
const secp256k1_context* context() {
  static const secp256k1_context* ctx = [] {
    // Libraries from 0.2 on treat these flags as "everything"; older ones need them.
    secp256k1_context* c =
        secp256k1_context_create(SECP256K1_CONTEXT_SIGN | SECP256K1_CONTEXT_VERIFY);
    if (c == nullptr) panic("secp256k1_context_create failed");
    std::array<std::uint8_t, 32> seed{};
    random_bytes(seed);
    if (secp256k1_context_randomize(c, seed.data()) != 1) panic("secp256k1 randomize failed");
    return c;
  }();
  return ctx;
}

std::expected<secp256k1_pubkey, CryptoError> pubkey(ByteView key) {
  if (key.size() != 32)
    return std::unexpected(CryptoError{"secp256k1 private key must be 32 bytes"});
  if (secp256k1_ec_seckey_verify(context(), key.data()) != 1) {
    return std::unexpected(CryptoError{"invalid secp256k1 private key"});
  }
  secp256k1_pubkey pk{};
  if (secp256k1_ec_pubkey_create(context(), &pk, key.data()) != 1) {
    return std::unexpected(CryptoError{"secp256k1 public key derivation failed"});
  }
  return pk;
}

template <std::size_t N>
std::array<std::uint8_t, N> serialize(const secp256k1_pubkey& pk) {
  std::array<std::uint8_t, N> out{};
  std::size_t len = N;
  secp256k1_ec_pubkey_serialize(context(), out.data(), &len, &pk,
                                N == 65 ? SECP256K1_EC_UNCOMPRESSED : SECP256K1_EC_COMPRESSED);
  return out;
}

}  // namespace

std::array<std::uint8_t, 65> RecoverableSignature::to_rsv(std::uint8_t v_offset) const {
  std::array<std::uint8_t, 65> out{};
  std::copy(r.begin(), r.end(), out.begin());
  std::copy(s.begin(), s.end(), out.begin() + 32);
  out[64] = static_cast<std::uint8_t>(recovery_id + v_offset);
  return out;
}

std::expected<RecoverableSignature, CryptoError> secp256k1_sign_recoverable(ByteView key,
                                                                            ByteView digest) {
  if (digest.size() != 32) return std::unexpected(CryptoError{"digest must be 32 bytes"});
  if (key.size() != 32)
    return std::unexpected(CryptoError{"secp256k1 private key must be 32 bytes"});
  secp256k1_ecdsa_recoverable_signature sig{};
  if (secp256k1_ecdsa_sign_recoverable(context(), &sig, digest.data(), key.data(), nullptr,
                                       nullptr) != 1) {
    return std::unexpected(CryptoError{"invalid secp256k1 private key"});
  }
  std::array<std::uint8_t, 64> compact{};
  int recid = 0;
  secp256k1_ecdsa_recoverable_signature_serialize_compact(context(), compact.data(), &recid, &sig);
  RecoverableSignature out;
  std::copy(compact.begin(), compact.begin() + 32, out.r.begin());
  std::copy(compact.begin() + 32, compact.end(), out.s.begin());
  out.recovery_id = static_cast<std::uint8_t>(recid);
  return out;
}

std::expected<std::array<std::uint8_t, 65>, CryptoError> secp256k1_public_key(ByteView key) {
  auto pk = pubkey(key);
  if (!pk) return std::unexpected(pk.error());
  return serialize<65>(*pk);
}

std::expected<std::array<std::uint8_t, 33>, CryptoError> secp256k1_public_key_compressed(
    ByteView key) {
  auto pk = pubkey(key);
  if (!pk) return std::unexpected(pk.error());
  return serialize<33>(*pk);
}

std::expected<std::array<std::uint8_t, 65>, CryptoError> secp256k1_recover(
    ByteView digest, const RecoverableSignature& signature) {
  if (digest.size() != 32) return std::unexpected(CryptoError{"digest must be 32 bytes"});
  if (signature.recovery_id > 3) return std::unexpected(CryptoError{"invalid recovery id"});
  std::array<std::uint8_t, 64> compact{};
  std::copy(signature.r.begin(), signature.r.end(), compact.begin());
  std::copy(signature.s.begin(), signature.s.end(), compact.begin() + 32);
  secp256k1_ecdsa_recoverable_signature sig{};
  if (secp256k1_ecdsa_recoverable_signature_parse_compact(context(), &sig, compact.data(),
                                                          signature.recovery_id) != 1) {
    return std::unexpected(CryptoError{"malformed secp256k1 signature"});
  }
  secp256k1_pubkey pk{};
  if (secp256k1_ecdsa_recover(context(), &pk, &sig, digest.data()) != 1) {
    return std::unexpected(CryptoError{"secp256k1 public key recovery failed"});
  }
  return serialize<65>(pk);
}

}  // namespace vantrell
