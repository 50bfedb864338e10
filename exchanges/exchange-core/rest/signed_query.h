#pragma once
// The signed REST query of the exchanges that sign the Binance way (Binance, and Aster, Toobit,
// Bitrue and MEXC spot when their connectors come): the endpoint's parameters percent-encoded
// in their order (`encode_query`, RFC 3986: the blank as %20, "~" kept, "*" as %2A), then the
// timestamp (and the receive window when the exchange wants one), then the signature over
// everything before it as the last pair; the API key travels in a header. Only the names
// differ per exchange (SignedQueryStyle).
//
//   std::string query = encode_query({{"symbol", "BTCUSDT"}, {"side", "BUY"}});
//   url.set_query(signed_query(query, secret, synced_now_ms));   // "symbol=..&signature=.."
//
// The secret only enters the HMAC; nothing here logs. `redacted_query` is the form a log line
// may carry.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrell::exchange_core {

// The endpoint's parameters in the order they are sent.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

struct SignedQueryStyle {
  std::string_view timestamp_key = "timestamp";
  std::string_view signature_key = "signature";
  // Sent after the timestamp when set (Binance sends none).
  std::string_view recv_window_key = "recvWindow";
  std::int64_t recv_window_ms = 0;  // 0: not sent
  std::string_view api_key_header = "X-MBX-APIKEY";
};

// HMAC-SHA256 of `payload` keyed by `secret`, as 64 lower-case hex digits.
std::string hmac_sha256_hex(std::string_view secret, std::string_view payload);

// `query` (already encoded; empty for none), then the timestamp (and the receive window when
// the style has one), then the signature over all of it.
std::string signed_query(std::string_view query, std::string_view secret,
                         std::int64_t timestamp_ms, const SignedQueryStyle& style = {});

// A signed query with its signature value cut to its first four characters, for logs.
std::string redacted_query(std::string_view query, const SignedQueryStyle& style = {});

}  // namespace vantrell::exchange_core
