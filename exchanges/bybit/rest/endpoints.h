#pragma once
// Where the Bybit connector connects: one table of base addresses. The program uses the
// defaults; tests point the table at their loopback servers.
#include <string>

namespace vantrell::exchanges::bybit {

struct BybitEndpoints {
  // REST base address, no path.
  std::string rest = "https://api.bybit.com";
  // Public streams: the market segment ("linear", "spot") is appended; keep the slash.
  std::string ws_public = "wss://stream.bybit.com/v5/public/";
  std::string ws_private = "wss://stream.bybit.com/v5/private";
  std::string ws_trade = "wss://stream.bybit.com/v5/trade";
  // CA file trusted by the WebSocket connections instead of the system store (tests).
  std::string ws_ca_file;
};

// The table in use (a copy: safe from any thread).
BybitEndpoints bybit_endpoints();
// Replaces the table; returns the previous one.
BybitEndpoints set_bybit_endpoints(BybitEndpoints endpoints);

// Restores the previous table at scope end (tests).
class ScopedBybitEndpoints {
 public:
  explicit ScopedBybitEndpoints(BybitEndpoints endpoints)
      : previous_(set_bybit_endpoints(std::move(endpoints))) {}
  ~ScopedBybitEndpoints() { set_bybit_endpoints(std::move(previous_)); }
  ScopedBybitEndpoints(const ScopedBybitEndpoints&) = delete;
  ScopedBybitEndpoints& operator=(const ScopedBybitEndpoints&) = delete;

 private:
  BybitEndpoints previous_;
};

}  // namespace vantrell::exchanges::bybit
