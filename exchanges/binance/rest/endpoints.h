#pragma once
// Where the Binance connector connects: one table of base addresses. The program uses the
// defaults; tests point the table at their loopback servers.
#include <string>

namespace vantrell::exchanges::binance {

struct BinanceEndpoints {
  std::string spot_rest = "https://api.binance.com";
  std::string futures_rest = "https://fapi.binance.com";
  // Spot market streams (port 9443 written out), path "/ws".
  std::string spot_stream = "wss://stream.binance.com:9443";
  // Futures market streams: "/public/ws", "/market/ws", "/private/ws/<listen key>".
  std::string futures_stream = "wss://fstream.binance.com";
  // WebSocket API: spot "/ws-api/v3" (port 443 written out), futures "/ws-fapi/v1".
  std::string spot_ws_api = "wss://ws-api.binance.com:443";
  std::string futures_ws_api = "wss://ws-fapi.binance.com";
  // CA file trusted by the WebSocket connections instead of the system store (tests).
  std::string ws_ca_file;
};

// The table in use (a copy: safe from any thread).
BinanceEndpoints binance_endpoints();
// Replaces the table; returns the previous one.
BinanceEndpoints set_binance_endpoints(BinanceEndpoints endpoints);

// Restores the previous table at scope end (tests).
class ScopedBinanceEndpoints {
 public:
  explicit ScopedBinanceEndpoints(BinanceEndpoints endpoints)
      : previous_(set_binance_endpoints(std::move(endpoints))) {}
  ~ScopedBinanceEndpoints() { set_binance_endpoints(std::move(previous_)); }
  ScopedBinanceEndpoints(const ScopedBinanceEndpoints&) = delete;
  ScopedBinanceEndpoints& operator=(const ScopedBinanceEndpoints&) = delete;

 private:
  BinanceEndpoints previous_;
};

// The six WebSocket addresses.
std::string spot_stream_url();
std::string futures_public_stream_url();
std::string futures_market_stream_url();
// Carries the listen key: never log it whole.
std::string futures_private_stream_url(std::string_view listen_key);
std::string spot_ws_api_url();
std::string futures_ws_api_url();

}  // namespace vantrell::exchanges::binance
