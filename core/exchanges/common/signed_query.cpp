#include "core/exchanges/common/signed_query.h"

#include <fmt/format.h>

#include "base/crypto/encoding.h"
#include "base/crypto/hash.h"

namespace vantrell::core::exchanges::common {

std::string form_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
        c == '-' || c == '.' || c == '_') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string hmac_sha256_hex(std::string_view secret, std::string_view payload) {
  const auto digest = hmac_sha256(secret, payload);
  return hex_encode(digest);
}

SignedQuery& SignedQuery::add(std::string_view key, std::string_view value) {
  params_.emplace_back(std::string(key), std::string(value));
  return *this;
}

SignedQuery& SignedQuery::add_if(std::string_view key, const std::optional<std::string>& value) {
  if (value) add(key, *value);
  return *this;
}

std::string SignedQuery::text() const {
  std::string out;
  for (const auto& [k, v] : params_) {
    if (!out.empty()) out.push_back('&');
    out += form_encode(k);
    out.push_back('=');
    out += form_encode(v);
  }
  return out;
}

std::string SignedQuery::signed_text(std::string_view secret, std::int64_t timestamp_ms,
                                     const SignedQueryStyle& style) const {
  std::string out = text();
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
      std::string_view value = pair.substr(marker.size());
      out += marker;
      out += value.substr(0, 4);
      out += "...";
    } else {
      out += pair;
    }
    pos = amp + 1;
  }
  return out;
}

}  // namespace vantrell::core::exchanges::common
