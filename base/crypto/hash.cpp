#include "base/crypto/hash.h"

#include "base/error/panic.h"

#include <cryptopp/keccak.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace vantrell {
namespace {

template <std::size_t N>
std::array<std::uint8_t, N> digest(const EVP_MD* md, ByteView data) {
  std::array<std::uint8_t, N> out{};
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &len, md, nullptr) != 1 || len != N) {
    panic("EVP_Digest failed");
  }
  return out;
}

template <std::size_t N>
std::array<std::uint8_t, N> hmac(const EVP_MD* md, ByteView key, ByteView data) {
  std::array<std::uint8_t, N> out{};
  unsigned int len = 0;
  static const std::uint8_t kEmpty = 0;
  // HMAC() treats a null key as "no key"; an empty key must still be a valid pointer.
  const std::uint8_t* k = key.data() ? key.data() : &kEmpty;
  if (HMAC(md, k, static_cast<int>(key.size()), data.data() ? data.data() : &kEmpty, data.size(),
           out.data(), &len) == nullptr ||
      len != N) {
    panic("HMAC failed");
  }
  return out;
}

}  // namespace

Digest256 sha256(ByteView data) {
  return digest<32>(EVP_sha256(), data);
}
Digest512 sha512(ByteView data) {
  return digest<64>(EVP_sha512(), data);
}

Digest256 hmac_sha256(ByteView key, ByteView data) {
  return hmac<32>(EVP_sha256(), key, data);
}
Digest384 hmac_sha384(ByteView key, ByteView data) {
  return hmac<48>(EVP_sha384(), key, data);
}
Digest512 hmac_sha512(ByteView key, ByteView data) {
  return hmac<64>(EVP_sha512(), key, data);
}

Digest256 keccak256(ByteView data) {
  Digest256 out{};
  CryptoPP::Keccak_256 h;
  h.Update(data.data(), data.size());
  h.Final(out.data());
  return out;
}

}  // namespace vantrell
