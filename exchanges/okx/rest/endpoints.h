#pragma once
// Where the OKX connector connects: one table of base addresses (REST v5 on its trading and its
// market-data host, WebSocket v5 public, private and business endpoints). The program uses the
// defaults; tests point the table at their loopback servers.
#include <string>

namespace vantrell::exchanges::okx {

struct OkxEndpoints {
  // Signed trading and account calls.
  std::string rest = "https://www.okx.com";
  // Public market data.
  std::string market_rest = "https://www.okx.com";
  std::string ws_public = "wss://ws.okx.com:8443/ws/v5/public";
  std::string ws_private = "wss://ws.okx.com:8443/ws/v5/private";
  // Algo-order events and the candle channels.
  std::string ws_business = "wss://ws.okx.com:8443/ws/v5/business";
  // CA file trusted by the WebSocket connections instead of the system store (tests).
  std::string ws_ca_file;
};

// The table in use (a copy: safe from any thread).
OkxEndpoints okx_endpoints();
// Replaces the table; returns the previous one.
OkxEndpoints set_okx_endpoints(OkxEndpoints endpoints);

// Restores the previous table at scope end (tests).
class ScopedOkxEndpoints {
 public:
  explicit ScopedOkxEndpoints(OkxEndpoints endpoints)
      : previous_(set_okx_endpoints(std::move(endpoints))) {}
  ~ScopedOkxEndpoints() { set_okx_endpoints(std::move(previous_)); }
  ScopedOkxEndpoints(const ScopedOkxEndpoints&) = delete;
  ScopedOkxEndpoints& operator=(const ScopedOkxEndpoints&) = delete;

 private:
  OkxEndpoints previous_;
};

}  // namespace vantrell::exchanges::okx
