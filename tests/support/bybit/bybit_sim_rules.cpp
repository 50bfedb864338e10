#include "tests/support/bybit/bybit_sim_rules.h"

#include "base/serde/json_value.h"

namespace vantrell::test {

namespace {

constexpr std::int64_t kParamsError = 10001;
constexpr std::int64_t kWeek = 7LL * 24 * 3600 * 1000;

ExchangeRule rule(std::string method, std::string endpoint, RuleCheck check,
                  std::string message, std::optional<When> when = std::nullopt) {
  return ExchangeRule{.method = std::move(method),
                      .endpoint = std::move(endpoint),
                      .check = std::move(check),
                      .when = std::move(when),
                      .status = 200,
                      .code = kParamsError,
                      .message = std::move(message)};
}

}  // namespace

std::vector<ExchangeRule> bybit_rest_rules() {
  const std::vector<std::string> categories = {"spot", "linear"};
  std::vector<ExchangeRule> rules;
  for (const char* path :
       {"/v5/market/instruments-info", "/v5/market/tickers", "/v5/market/risk-limit",
        "/v5/market/recent-trade", "/v5/market/orderbook", "/v5/position/list",
        "/v5/order/realtime", "/v5/execution/list"}) {
    rules.push_back(rule("GET", path, Required{"category"}, "params error: category is empty"));
    rules.push_back(rule("GET", path, OneOf{"category", categories}, "Illegal category"));
  }
  for (const char* path : {"/v5/market/orderbook", "/v5/market/kline", "/v5/market/recent-trade",
                           "/v5/market/risk-limit"}) {
    if (std::string_view(path) == "/v5/market/risk-limit") continue;
    rules.push_back(rule("GET", path, Required{"symbol"}, "params error: symbol is empty"));
  }
  rules.push_back(rule("GET", "/v5/market/instruments-info", MaxValue{"limit", 1000},
                       "params error: limit"));
  rules.push_back(rule("GET", "/v5/market/kline", Required{"interval"}, "params error: interval"));
  rules.push_back(rule("GET", "/v5/market/kline",
                       OneOf{"interval", {"1", "3", "5", "15", "30", "60", "120", "240", "360",
                                          "720", "D", "W", "M"}},
                       "params error: interval invalid"));
  rules.push_back(rule("GET", "/v5/market/kline", MaxValue{"limit", 1000}, "params error: limit"));
  rules.push_back(rule("GET", "/v5/market/recent-trade", MaxValue{"limit", 60},
                       "params error: limit", When{"category", {"spot"}}));
  rules.push_back(rule("GET", "/v5/market/recent-trade", MaxValue{"limit", 1000},
                       "params error: limit"));
  rules.push_back(rule("GET", "/v5/market/orderbook", MaxValue{"limit", 200},
                       "params error: limit", When{"category", {"spot"}}));
  rules.push_back(rule("GET", "/v5/market/orderbook", MaxValue{"limit", 500},
                       "params error: limit"));
  rules.push_back(rule("GET", "/v5/account/wallet-balance", Required{"accountType"},
                       "params error: accountType is empty"));
  rules.push_back(rule("GET", "/v5/account/wallet-balance", OneOf{"accountType", {"UNIFIED"}},
                       "accountType only support UNIFIED."));
  rules.push_back(rule("GET", "/v5/position/list", RequiredOneOf{{"symbol", "settleCoin"}},
                       "params error: symbol or settleCoin is required"));
  rules.push_back(rule("GET", "/v5/position/list", MaxValue{"limit", 200}, "params error: limit"));
  rules.push_back(rule("GET", "/v5/order/realtime", MaxValue{"limit", 50}, "params error: limit"));
  rules.push_back(rule("GET", "/v5/order/realtime", OneOf{"orderFilter", {"Order", "StopOrder", "tpslOrder", "OcoOrder", "BidirectionalTpslOrder"}},
                       "params error: orderFilter"));
  rules.push_back(rule("GET", "/v5/execution/list", MaxValue{"limit", 100}, "params error: limit"));
  rules.push_back(rule("GET", "/v5/execution/list", MaxWindow{"startTime", "endTime", kWeek},
                       "params error: The time range between startTime and endTime cannot exceed 7 days"));
  rules.push_back(rule("GET", "/v5/account/transaction-log", MaxValue{"limit", 50},
                       "params error: limit"));
  rules.push_back(rule("GET", "/v5/account/transaction-log",
                       MaxWindow{"startTime", "endTime", kWeek},
                       "params error: The time range between startTime and endTime cannot exceed 7 days"));
  rules.push_back(rule("GET", "/v5/account/transaction-log",
                       OneOf{"type", {"TRADE", "SETTLEMENT", "TRANSFER_IN", "TRANSFER_OUT"}},
                       "params error: type"));
  for (const char* p : {"category", "symbol", "buyLeverage", "sellLeverage"}) {
    rules.push_back(rule("POST", "/v5/position/set-leverage", Required{p},
                         std::string("params error: ") + p + " is empty"));
  }
  rules.push_back(rule("POST", "/v5/position/set-leverage", OneOf{"category", {"linear"}},
                       "Illegal category"));
  for (const char* p : {"category", "symbol", "positionIdx"}) {
    rules.push_back(rule("POST", "/v5/position/trading-stop", Required{p},
                         std::string("params error: ") + p + " is empty"));
  }
  rules.push_back(rule("POST", "/v5/position/trading-stop", OneOf{"tpslMode", {"Full", "Partial"}},
                       "params error: tpslMode"));
  rules.push_back(rule("POST", "/v5/position/trading-stop", OneOf{"category", {"linear"}},
                       "Illegal category"));
  rules.push_back(rule("POST", "/v5/order/cancel-all", Required{"category"},
                       "params error: category is empty"));
  rules.push_back(rule("POST", "/v5/order/cancel-all", OneOf{"category", categories},
                       "Illegal category"));
  return rules;
}

RuleRequest bybit_rule_request(const RecordedRequest& request) {
  RuleRequest r = rule_request(request);
  if (request.method == "POST" && !request.body.empty()) {
    r.params.clear();
    if (auto body = JsonValue::parse(request.body); body && body->is_object()) {
      for (const auto& key : body->keys()) {
        const JsonValue* v = body->find(key);
        if (v->is_string()) {
          r.params[key] = v->as_string();
        } else if (v->type() == JsonValue::Type::Int) {
          r.params[key] = std::to_string(v->as_int());
        } else if (v->type() == JsonValue::Type::UInt) {
          r.params[key] = std::to_string(v->as_uint());
        } else if (v->is_bool()) {
          r.params[key] = v->as_bool() ? "true" : "false";
        }
      }
    }
  }
  return r;
}

}  // namespace vantrell::test
