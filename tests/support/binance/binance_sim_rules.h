#pragma once
// What Binance refuses, as the simulator's rule table: the parameters its public API documents
// as mandatory, the lookup windows it limits, the order types each market has, the client id
// form, and, on futures, the position side the account's position mode asks for.
#include <span>
#include <vector>

#include "tests/support/exchange_rules.h"

namespace vantrell::test {

struct BinanceRuleOptions {
  bool hedge_mode = false;  // futures account in hedge (dual-side) position mode
};

// The REST rules of both markets (paths /api/v3/... and /fapi/...).
std::vector<ExchangeRule> binance_rest_rules(const BinanceRuleOptions& options = {});
// The WebSocket API rules (endpoint = the request's method, e.g. "order.place").
std::vector<ExchangeRule> binance_ws_api_rules(const BinanceRuleOptions& options = {});

// Binance's error body: {"code":-1102,"msg":"..."}.
std::string binance_error_body(std::int64_t code, std::string_view msg);

}  // namespace vantrell::test
