#include "tests/support/binance/binance_sim_rules.h"

#include <algorithm>
#include <string>

namespace vantrell::test {

namespace {

constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kDay = 24 * kHour;

const char* const kMandatory =
    "Mandatory parameter '{param}' was not sent, was empty/null, or malformed.";
const char* const kInvalidType = "Invalid orderType.";
const char* const kIllegalClientId =
    "Illegal characters found in parameter '{param}'; legal range is "
    "'^[\\.A-Z\\:/a-z0-9_-]{1,36}$'.";
const char* const kBadRecvWindow = "recvWindow must be less than 60000";
const char* const kInvalidValue = "Data sent for parameter '{param}' is not valid.";
// The characters besides letters and digits a client order id may hold.
const char* const kClientIdExtra = ".:/_-";

const std::vector<std::string> kSpotTypes = {"LIMIT",         "MARKET",      "STOP_LOSS",
                                             "STOP_LOSS_LIMIT", "TAKE_PROFIT", "TAKE_PROFIT_LIMIT",
                                             "LIMIT_MAKER"};
const std::vector<std::string> kFuturesTypes = {"LIMIT",       "MARKET",
                                                "STOP",        "STOP_MARKET",
                                                "TAKE_PROFIT", "TAKE_PROFIT_MARKET",
                                                "TRAILING_STOP_MARKET"};
const std::vector<std::string> kAlgoTypes = {"STOP", "STOP_MARKET", "TAKE_PROFIT",
                                             "TAKE_PROFIT_MARKET", "TRAILING_STOP_MARKET"};
const std::vector<std::string> kOcoLegTypes = {"STOP_LOSS_LIMIT", "STOP_LOSS", "LIMIT_MAKER",
                                               "TAKE_PROFIT", "TAKE_PROFIT_LIMIT"};

struct Endpoint {
  const char* method;
  const char* path;
};

// Signed (TRADE and USER_DATA) endpoints.
const Endpoint kSigned[] = {
    {"GET", "/api/v3/account"},         {"GET", "/api/v3/myTrades"},
    {"GET", "/api/v3/openOrders"},      {"GET", "/api/v3/order"},
    {"POST", "/api/v3/order"},          {"DELETE", "/api/v3/order"},
    {"DELETE", "/api/v3/openOrders"},   {"POST", "/api/v3/orderList/oco"},
    {"DELETE", "/api/v3/orderList"},    {"GET", "/api/v3/allOrders"},
    {"GET", "/fapi/v2/account"},        {"GET", "/fapi/v3/account"},
    {"GET", "/fapi/v1/userTrades"},     {"GET", "/fapi/v1/openOrders"},
    {"GET", "/fapi/v1/order"},          {"POST", "/fapi/v1/order"},
    {"DELETE", "/fapi/v1/order"},       {"DELETE", "/fapi/v1/allOpenOrders"},
    {"POST", "/fapi/v1/algoOrder"},     {"DELETE", "/fapi/v1/algoOrder"},
    {"GET", "/fapi/v1/openAlgoOrders"}, {"GET", "/fapi/v1/income"},
    {"POST", "/fapi/v1/leverage"},      {"GET", "/fapi/v1/leverageBracket"},
    {"GET", "/fapi/v1/symbolConfig"},   {"GET", "/fapi/v2/positionRisk"},
    {"GET", "/fapi/v3/positionRisk"},   {"GET", "/fapi/v1/positionSide/dual"},
};

ExchangeRule row(std::string method, std::string endpoint, RuleCheck check, std::int64_t code,
                 std::string message, std::optional<When> when = std::nullopt) {
  return ExchangeRule{.method = std::move(method),
                      .endpoint = std::move(endpoint),
                      .check = std::move(check),
                      .when = std::move(when),
                      .status = 400,
                      .code = code,
                      .message = std::move(message)};
}

// The order rules of one market's placement endpoint (REST path or WebSocket method).
void order_rules(std::vector<ExchangeRule>& out, const std::string& method,
                 const std::string& endpoint, const std::vector<std::string>& types,
                 std::int64_t client_id_code, const std::string& client_id_message) {
  for (const char* p : {"symbol", "side", "type"}) {
    out.push_back(row(method, endpoint, Required{p}, -1102, kMandatory));
  }
  out.push_back(row(method, endpoint, OneOf{"side", {"BUY", "SELL"}}, -1130, kInvalidValue));
  out.push_back(row(method, endpoint, OneOf{"type", types}, -1116, kInvalidType));
  out.push_back(row(method, endpoint, TextRule{"newClientOrderId", 36, kClientIdExtra},
                    client_id_code, client_id_message));
  const std::vector<std::string> priced = {"LIMIT", "STOP_LOSS_LIMIT", "TAKE_PROFIT_LIMIT",
                                           "LIMIT_MAKER", "STOP", "TAKE_PROFIT"};
  out.push_back(row(method, endpoint, Required{"price"}, -1102, kMandatory, When{"type", priced}));
  out.push_back(row(method, endpoint, Required{"quantity"}, -1102, kMandatory,
                    When{"type", {"LIMIT", "STOP_LOSS", "STOP_LOSS_LIMIT", "TAKE_PROFIT",
                                  "TAKE_PROFIT_LIMIT", "LIMIT_MAKER", "STOP"}}));
  out.push_back(row(method, endpoint, Required{"timeInForce"}, -1102, kMandatory,
                    When{"type", {"LIMIT", "STOP_LOSS_LIMIT", "TAKE_PROFIT_LIMIT"}}));
}

void position_side_rules(std::vector<ExchangeRule>& out, const std::string& method,
                         const std::string& endpoint, const BinanceRuleOptions& options) {
  const char* const kMismatch = "Order's position side does not match user's setting.";
  if (options.hedge_mode) {
    out.push_back(row(method, endpoint, Required{"positionSide"}, -4061, kMismatch));
    out.push_back(row(method, endpoint, OneOf{"positionSide", {"LONG", "SHORT"}}, -4061,
                      kMismatch));
    out.push_back(row(method, endpoint, Forbidden{"reduceOnly"}, -1106,
                      "Parameter '{param}' sent when not required."));
  } else {
    out.push_back(row(method, endpoint, OneOf{"positionSide", {"BOTH"}}, -4061, kMismatch));
  }
}

}  // namespace

std::string binance_error_body(std::int64_t code, std::string_view msg) {
  std::string out = "{\"code\":" + std::to_string(code) + ",\"msg\":\"";
  for (char c : msg) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"}";
}

std::vector<ExchangeRule> binance_rest_rules(const BinanceRuleOptions& options) {
  std::vector<ExchangeRule> out;
  for (const Endpoint& e : kSigned) {
    out.push_back(row(e.method, e.path, Required{"timestamp"}, -1102, kMandatory));
    out.push_back(row(e.method, e.path, Required{"signature"}, -1102, kMandatory));
    out.push_back(row(e.method, e.path, MaxValue{"recvWindow", 60'000}, -1131, kBadRecvWindow));
  }

  // Spot.
  out.push_back(row("GET", "/api/v3/myTrades", Required{"symbol"}, -1102, kMandatory));
  out.push_back(row("GET", "/api/v3/myTrades", MaxWindow{"startTime", "endTime", kDay}, -1127,
                    "More than 24 hours between startTime and endTime."));
  out.push_back(row("GET", "/api/v3/myTrades", MaxValue{"limit", 1000}, -1130, kInvalidValue));
  order_rules(out, "POST", "/api/v3/order", kSpotTypes, -1100, kIllegalClientId);
  out.push_back(row("POST", "/api/v3/order", RequiredOneOf{{"stopPrice", "trailingDelta"}}, -1102,
                    kMandatory,
                    When{"type", {"STOP_LOSS", "STOP_LOSS_LIMIT", "TAKE_PROFIT",
                                  "TAKE_PROFIT_LIMIT"}}));
  out.push_back(row("DELETE", "/api/v3/order", Required{"symbol"}, -1102, kMandatory));
  out.push_back(row("DELETE", "/api/v3/order", RequiredOneOf{{"orderId", "origClientOrderId"}},
                    -1102, "Param 'origClientOrderId' or 'orderId' must be sent, but both were "
                           "empty/null!"));
  for (const char* p : {"symbol", "side", "quantity", "aboveType", "belowType"}) {
    out.push_back(row("POST", "/api/v3/orderList/oco", Required{p}, -1102, kMandatory));
  }
  for (const char* p : {"aboveType", "belowType"}) {
    out.push_back(row("POST", "/api/v3/orderList/oco", OneOf{p, kOcoLegTypes}, -1116,
                      kInvalidType));
  }
  for (const char* p : {"listClientOrderId", "aboveClientOrderId", "belowClientOrderId"}) {
    out.push_back(row("POST", "/api/v3/orderList/oco", TextRule{p, 36, kClientIdExtra}, -1100,
                      kIllegalClientId));
  }
  out.push_back(row("DELETE", "/api/v3/orderList", Required{"symbol"}, -1102, kMandatory));
  out.push_back(row("DELETE", "/api/v3/orderList",
                    RequiredOneOf{{"orderListId", "listClientOrderId"}}, -1102,
                    "Param 'listClientOrderId' or 'orderListId' must be sent, but both were "
                    "empty/null!"));

  // Futures.
  out.push_back(row("GET", "/fapi/v1/userTrades", Required{"symbol"}, -1102, kMandatory));
  out.push_back(row("GET", "/fapi/v1/userTrades", MaxWindow{"startTime", "endTime", 7 * kDay},
                    -1127, "Lookup interval is too big."));
  out.push_back(row("GET", "/fapi/v1/userTrades", MaxValue{"limit", 1000}, -1130, kInvalidValue));
  out.push_back(row("GET", "/fapi/v1/income", MaxValue{"limit", 1000}, -1130, kInvalidValue));
  order_rules(out, "POST", "/fapi/v1/order", kFuturesTypes, -4015, "Client order id is not valid.");
  position_side_rules(out, "POST", "/fapi/v1/order", options);
  out.push_back(row("DELETE", "/fapi/v1/order", Required{"symbol"}, -1102, kMandatory));
  out.push_back(row("DELETE", "/fapi/v1/order", RequiredOneOf{{"orderId", "origClientOrderId"}},
                    -1102, "Param 'origClientOrderId' or 'orderId' must be sent, but both were "
                           "empty/null!"));
  out.push_back(row("DELETE", "/fapi/v1/allOpenOrders", Required{"symbol"}, -1102, kMandatory));
  for (const char* p : {"algoType", "symbol", "side", "type"}) {
    out.push_back(row("POST", "/fapi/v1/algoOrder", Required{p}, -1102, kMandatory));
  }
  out.push_back(row("POST", "/fapi/v1/algoOrder", OneOf{"algoType", {"CONDITIONAL"}}, -1130,
                    kInvalidValue));
  out.push_back(row("POST", "/fapi/v1/algoOrder", OneOf{"type", kAlgoTypes}, -1116, kInvalidType));
  out.push_back(row("POST", "/fapi/v1/algoOrder", TextRule{"clientAlgoId", 36, kClientIdExtra},
                    -4015, "Client order id is not valid."));
  position_side_rules(out, "POST", "/fapi/v1/algoOrder", options);
  out.push_back(row("POST", "/fapi/v1/leverage", Required{"symbol"}, -1102, kMandatory));
  out.push_back(row("POST", "/fapi/v1/leverage", Required{"leverage"}, -1102, kMandatory));
  return out;
}

std::vector<ExchangeRule> binance_ws_api_rules(const BinanceRuleOptions& options) {
  std::vector<ExchangeRule> out;
  // One simulator serves both markets' WebSocket API, so an order type of either is taken.
  std::vector<std::string> types = kSpotTypes;
  for (const auto& t : kFuturesTypes) {
    if (std::find(types.begin(), types.end(), t) == types.end()) types.push_back(t);
  }
  order_rules(out, "", "order.place", types, -1100, kIllegalClientId);
  if (options.hedge_mode) position_side_rules(out, "", "order.place", options);
  out.push_back(row("", "order.cancel", Required{"symbol"}, -1102, kMandatory));
  out.push_back(row("", "order.cancel", RequiredOneOf{{"orderId", "origClientOrderId"}}, -1102,
                    "Param 'origClientOrderId' or 'orderId' must be sent, but both were "
                    "empty/null!"));
  out.push_back(row("", "openOrders.cancelAll", Required{"symbol"}, -1102, kMandatory));
  return out;
}

}  // namespace vantrell::test
