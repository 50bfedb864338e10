#include "exchanges/exchange-core/rest/signed_query.h"

#include <fmt/format.h>

#include "base/crypto/encoding.h"
#include "base/crypto/hash.h"

namespace vantrell::exchange_core {

std::string hmac_sha256_hex(std::string_view secret, std::string_view payload) {
  return hex_encode(hmac_sha256(secret, payload));
}

std::string signed_query(std::string_view query, std::string_view secret,
                         std::int64_t timestamp_ms, const SignedQueryStyle& style) {
  std::string out(query);
  if (!out.empty()) out.push_back('&');
  out += fmt::format("{}={}", style.timestamp_key, timestamp_ms);
  if (style.recv_window_ms > 0) {
    out += fmt::format("&{}={}", style.recv_window_key, style.recv_window_ms);
  }
  const std::string signature = hmac_sha256_hex(secret, out);
  out += fmt::format("&{}={}", style.signature_key, signature);
  return out;
}

std::string redacted_query(std::string_view query, const SignedQueryStyle& style) {
  const std::string marker = fmt::format("{}=", style.signature_key);
  std::string out;
  std::size_t pos = 0;
  while (pos <= query.size()) {
    std::size_t amp = query.find('&', pos);
    if (amp == std::string_view::npos) amp = query.size();
    std::string_view pair = query.substr(pos, amp - pos);
    if (!out.empty()) out.push_back('&');
    if (pair.starts_with(marker)) {
      out += marker;
      out += pair.substr(marker.size(), 4);
      out += "...";
    } else {
      out += pair;
    }
    pos = amp + 1;
  }
  return out;
}

}  // namespace vantrell::exchange_core
