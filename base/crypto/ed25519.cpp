#include "base/crypto/ed25519.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace vantrell {
namespace {

struct PkeyFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

CryptoError openssl_error(std::string_view what) {
  unsigned long code = ERR_get_error();
  ERR_clear_error();
  std::string message(what);
  if (code != 0) {
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    message += ": ";
    message += buf;
  }
  return CryptoError{message};
}

std::expected<Pkey, CryptoError> private_key(ByteView key) {
  if (key.size() != 32) return std::unexpected(CryptoError{"Ed25519 private key must be 32 bytes"});
  Pkey pkey(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
  if (!pkey) return std::unexpected(openssl_error("Ed25519 private key rejected"));
  return pkey;
}

}  // namespace

std::expected<Ed25519PublicKey, CryptoError> ed25519_public_key(ByteView key) {
  auto pkey = private_key(key);
  if (!pkey) return std::unexpected(pkey.error());
  Ed25519PublicKey out{};
  std::size_t len = out.size();
  if (EVP_PKEY_get_raw_public_key(pkey->get(), out.data(), &len) != 1 || len != out.size()) {
    return std::unexpected(openssl_error("Ed25519 public key unavailable"));
  }
  return out;
}

std::expected<Ed25519Signature, CryptoError> ed25519_sign(ByteView key, ByteView message) {
  auto pkey = private_key(key);
  if (!pkey) return std::unexpected(pkey.error());
  MdCtx ctx(EVP_MD_CTX_new());
  Ed25519Signature sig{};
  std::size_t len = sig.size();
  static const std::uint8_t kEmpty = 0;
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, pkey->get()) != 1 ||
      EVP_DigestSign(ctx.get(), sig.data(), &len, message.data() ? message.data() : &kEmpty,
                     message.size()) != 1 ||
      len != sig.size()) {
    return std::unexpected(openssl_error("Ed25519 signing failed"));
  }
  return sig;
}

bool ed25519_verify(ByteView public_key, ByteView message, ByteView signature) {
  if (public_key.size() != 32 || signature.size() != 64) return false;
  Pkey pkey(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, public_key.data(), public_key.size()));
  MdCtx ctx(EVP_MD_CTX_new());
  static const std::uint8_t kEmpty = 0;
  bool ok = pkey && ctx &&
            EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) == 1 &&
            EVP_DigestVerify(ctx.get(), signature.data(), signature.size(),
                             message.data() ? message.data() : &kEmpty, message.size()) == 1;
  ERR_clear_error();
  return ok;
}

}  // namespace vantrell
