#include "exchanges/binance/rest/signing.h"

#include "base/crypto/encoding.h"
#include "base/crypto/hash.h"

namespace vantrell::exchanges::binance {

std::string form_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
        c == '-' || c == '.' || c == '_') {
      out.push_back(ch);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0f]);
    }
  }
  return out;
}

namespace {

void append_pair(std::string& query, std::string_view key, std::string_view value) {
  if (!query.empty()) query.push_back('&');
  query += form_encode(key);
  query.push_back('=');
  query += form_encode(value);
}

}  // namespace

void append_query_params(exchange_core::Url& url, const QueryParams& params) {
  std::string query = url.query().value_or("");
  for (const auto& [key, value] : params) append_pair(query, key, value);
  url.set_query(std::move(query));
}

void append_timestamp_param(exchange_core::Url& url, std::int64_t millis) {
  std::string query = url.query().value_or("");
  append_pair(query, "timestamp", std::to_string(millis));
  url.set_query(std::move(query));
}

std::string query_signature(std::string_view secret, std::string_view query) {
  return hex_encode(hmac_sha256(secret, query));
}

void append_signature_param(exchange_core::Url& url, std::string_view secret) {
  std::string query = url.query().value_or("");
  std::string signature = query_signature(secret, query);
  append_pair(query, "signature", signature);
  url.set_query(std::move(query));
}

}  // namespace vantrell::exchanges::binance
