#pragma once
// The signed REST query of the exchanges that sign the Binance way (Binance, Aster, Toobit,
// Bitrue, MEXC spot): the endpoint's parameters form-encoded in their order, then the
// timestamp, then the signature over everything before it as the last pair, with the API key
// in a header. Only the names differ per exchange (SignedQueryStyle).
//
//   SignedQuery q;
//   q.add("symbol", "BTCUSDT").add("side", "BUY");
//   std::string query = q.signed_text(auth_secret, synced_now_ms);   // "symbol=..&signature=.."
//
// The secret only enters the HMAC; nothing here logs. `redacted_query` is the form a log line
// may carry.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrell::core::exchanges::common {

struct SignedQueryStyle {
  std::string_view timestamp_key = "timestamp";
  std::string_view signature_key = "signature";
  // Sent after the timestamp when set (Binance sends none).
  std::string_view recv_window_key = "recvWindow";
  std::int64_t recv_window_ms = 0;  // 0: not sent
  std::string_view api_key_header = "X-MBX-APIKEY";
};

// application/x-www-form-urlencoded form of one key or value: letters, digits and "*-._"
// kept, the blank as "+", every other byte as %XX (upper-case hex).
std::string form_encode(std::string_view text);

// HMAC-SHA256 of `payload` keyed by `secret`, as 64 lower-case hex digits.
std::string hmac_sha256_hex(std::string_view secret, std::string_view payload);

class SignedQuery {
 public:
  SignedQuery& add(std::string_view key, std::string_view value);
  SignedQuery& add_if(std::string_view key, const std::optional<std::string>& value);

  // The parameters alone, encoded, in the order they were added.
  std::string text() const;
  // The parameters, then timestamp (and the receive window when the style has one), then the
  // signature over all of it.
  std::string signed_text(std::string_view secret, std::int64_t timestamp_ms,
                          const SignedQueryStyle& style = {}) const;

  const std::vector<std::pair<std::string, std::string>>& params() const { return params_; }

 private:
  std::vector<std::pair<std::string, std::string>> params_;
};

// A signed query with its signature value cut to its first four characters, for logs.
std::string redacted_query(std::string_view query, const SignedQueryStyle& style = {});

}  // namespace vantrell::core::exchanges::common
