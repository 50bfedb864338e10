#include "tests/support/binance/binance_sim.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <map>
#include <thread>

#include "base/serde/codecs/json_value.h"
#include "base/serde/json_value.h"
#include "base/serde/serde.h"
#include "tests/support/binance/binance_sim_rules.h"
#include "tests/support/exchange_rules.h"

namespace vantrell::test {

std::string binance_signature(std::string_view secret, std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &size);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0x0f]);
  }
  return out;
}

const char* to_string(SignatureCheck check) {
  switch (check) {
    case SignatureCheck::Unsigned:
      return "Unsigned";
    case SignatureCheck::Valid:
      return "Valid";
    case SignatureCheck::NotLast:
      return "NotLast";
    case SignatureCheck::BadSignature:
      return "BadSignature";
    case SignatureCheck::MissingKey:
      return "MissingKey";
  }
  return "?";
}

namespace {

std::vector<std::pair<std::string, std::string>> split_query(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> out;
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    auto eq = pair.find('=');
    out.emplace_back(std::string(pair.substr(0, eq)), eq == std::string_view::npos
                                                          ? std::string()
                                                          : std::string(pair.substr(eq + 1)));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string levels_json(const std::vector<std::pair<std::string, std::string>>& levels) {
  std::string out = "[";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i) out.push_back(',');
    out += "[" + quoted(levels[i].first) + "," + quoted(levels[i].second) + "]";
  }
  return out + "]";
}

}  // namespace

std::optional<std::string> query_value(std::string_view query, std::string_view key) {
  for (auto& [k, v] : split_query(query)) {
    if (k == key) return v;
  }
  return std::nullopt;
}

std::vector<std::string> query_keys(std::string_view query) {
  std::vector<std::string> keys;
  for (auto& [k, v] : split_query(query)) keys.push_back(k);
  return keys;
}

// ---- REST ----

BinanceRestSim::BinanceRestSim() : BinanceRestSim(Options{}) {}

BinanceRestSim::BinanceRestSim(Options options)
    : options_(std::move(options)), server_(ScriptedHttpServer::Options{.tls = options_.tls}) {
  auto refuse = [](unsigned status, std::int64_t code, std::string_view msg) {
    return CannedResponse{.status = status,
                          .headers = {{"Content-Type", "application/json"}},
                          .body = binance_error_body(code, msg)};
  };
  // The account's position mode, as the options say (a test may script another answer).
  script("GET", "/fapi/v1/positionSide/dual",
         CannedResponse{.body = std::string("{\"dualSidePosition\":") +
                                (options_.hedge_mode ? "true" : "false") + "}"});
  server_.set_gate([this, refuse, rules = binance_rest_rules({.hedge_mode = options_.hedge_mode})](
                       const RecordedRequest& request) -> std::optional<CannedResponse> {
    switch (check(request)) {
      case SignatureCheck::NotLast:
      case SignatureCheck::BadSignature:
        return refuse(400, -1022, "Signature for this request is not valid.");
      case SignatureCheck::MissingKey:
        return refuse(401, -2015, "Invalid API-key, IP, or permissions for action.");
      case SignatureCheck::Unsigned:
      case SignatureCheck::Valid:
        break;
    }
    if (auto refusal = first_refusal(rules, rule_request(request))) {
      return refuse(refusal->status, refusal->code, refusal->message);
    }
    std::lock_guard lock(*live_mutex_);
    if (*live_) return (*live_)(request);
    return std::nullopt;
  });
}

void BinanceRestSim::set_live_answer(LiveAnswer answer) {
  std::lock_guard lock(*live_mutex_);
  *live_ = std::move(answer);
}

std::string BinanceRestSim::base_url() const {
  std::string url = server_.url("/");
  url.pop_back();
  return url;
}

void BinanceRestSim::script(std::string method, std::string path, CannedResponse response) {
  server_.add_route(std::move(method), std::move(path), std::move(response));
}

void BinanceRestSim::script_server_time(std::int64_t server_millis) {
  std::string body = "{\"serverTime\":" + std::to_string(server_millis) + "}";
  script("GET", "/api/v3/time", CannedResponse{.body = body});
  script("GET", "/fapi/v1/time", CannedResponse{.body = body});
}

void BinanceRestSim::script_error(std::string method, std::string path, unsigned status,
                                  std::int64_t code, std::string msg) {
  script(std::move(method), std::move(path),
         CannedResponse{
             .status = status,
             .headers = {{"Content-Type", "application/json"}},
             .body = "{\"code\":" + std::to_string(code) + ",\"msg\":" + quoted(msg) + "}"});
}

void BinanceRestSim::script_depth(std::string path, std::string body) {
  script("GET", std::move(path), CannedResponse{.body = std::move(body)});
}

void BinanceRestSim::script_listen_key(std::string key) {
  script("POST", "/fapi/v1/listenKey",
         CannedResponse{.body = "{\"listenKey\":" + quoted(key) + "}"});
  script("PUT", "/fapi/v1/listenKey", CannedResponse{.body = "{}"});
  script("DELETE", "/fapi/v1/listenKey", CannedResponse{.body = "{}"});
}

void BinanceRestSim::script_exchange_info(
    const std::vector<std::pair<std::string, std::string>>& symbols, std::string_view tick_size,
    std::string_view step_size) {
  std::string list;
  for (const auto& [symbol, quote] : symbols) {
    if (!list.empty()) list.push_back(',');
    std::string base =
        symbol.ends_with(quote) ? symbol.substr(0, symbol.size() - quote.size()) : symbol;
    list += "{\"symbol\":" + quoted(symbol) +
            ",\"status\":\"TRADING\",\"baseAsset\":" + quoted(base) +
            ",\"quoteAsset\":" + quoted(quote) +
            ",\"contractType\":\"PERPETUAL\",\"filters\":[{\"filterType\":\"PRICE_FILTER\","
            "\"tickSize\":" +
            quoted(tick_size) + "},{\"filterType\":\"LOT_SIZE\",\"stepSize\":" + quoted(step_size) +
            "},{\"filterType\":\"MIN_NOTIONAL\",\"minNotional\":\"5\"}]}";
  }
  std::string body =
      "{\"timezone\":\"UTC\",\"serverTime\":1700000000000,\"symbols\":[" + list + "]}";
  script("GET", "/api/v3/exchangeInfo", CannedResponse{.body = body});
  script("GET", "/fapi/v1/exchangeInfo", CannedResponse{.body = body});
}

void BinanceRestSim::script_account(
    const std::vector<std::pair<std::string, std::string>>& free_balances) {
  std::string spot;
  std::string futures;
  for (const auto& [asset, amount] : free_balances) {
    if (!spot.empty()) {
      spot.push_back(',');
      futures.push_back(',');
    }
    spot += "{\"asset\":" + quoted(asset) + ",\"free\":" + quoted(amount) + ",\"locked\":\"0\"}";
    futures += "{\"asset\":" + quoted(asset) + ",\"walletBalance\":" + quoted(amount) +
               ",\"availableBalance\":" + quoted(amount) + "}";
  }
  script("GET", "/api/v3/account",
         CannedResponse{.body = "{\"canTrade\":true,\"balances\":[" + spot + "]}"});
  script("GET", "/fapi/v2/account",
         CannedResponse{.body = "{\"assets\":[" + futures + "],\"positions\":[]}"});
}

void BinanceRestSim::script_open_orders(std::string body) {
  script("GET", "/api/v3/openOrders", CannedResponse{.body = body});
  script("GET", "/fapi/v1/openOrders", CannedResponse{.body = std::move(body)});
}

void BinanceRestSim::script_orders(std::string_view symbol, std::uint64_t order_id) {
  auto order = [&](std::string_view status) {
    return "{\"symbol\":" + quoted(symbol) + ",\"orderId\":" + std::to_string(order_id) +
           ",\"clientOrderId\":\"sim\",\"price\":\"0\",\"origQty\":\"0\",\"executedQty\":\"0\","
           "\"status\":" +
           quoted(status) + ",\"side\":\"BUY\",\"type\":\"LIMIT\",\"time\":1700000000000}";
  };
  for (const char* path : {"/api/v3/order", "/fapi/v1/order"}) {
    script("POST", path, CannedResponse{.body = order("NEW")});
    script("DELETE", path, CannedResponse{.body = order("CANCELED")});
  }
}

SignatureCheck BinanceRestSim::check(const RecordedRequest& request) const {
  const std::string& query = request.query;
  auto at = query.rfind("signature=");
  if (at == std::string::npos || (at != 0 && query[at - 1] != '&')) return SignatureCheck::Unsigned;
  std::string signature = query.substr(at + 10);
  if (signature.find('&') != std::string::npos) return SignatureCheck::NotLast;
  std::string signed_text = at == 0 ? std::string() : query.substr(0, at - 1);
  auto pairs = split_query(signed_text);
  if (pairs.empty() || pairs.back().first != "timestamp") return SignatureCheck::NotLast;
  auto key = request.header("X-MBX-APIKEY");
  if (!key || *key != options_.api_key) return SignatureCheck::MissingKey;
  if (binance_signature(options_.api_secret, signed_text) != signature) {
    return SignatureCheck::BadSignature;
  }
  return SignatureCheck::Valid;
}

// ---- frames ----

std::string depth_update_json(std::string_view symbol, std::uint64_t first_id,
                              std::uint64_t final_id, std::optional<std::uint64_t> previous_final,
                              std::vector<std::pair<std::string, std::string>> bids,
                              std::vector<std::pair<std::string, std::string>> asks) {
  std::string out = "{\"e\":\"depthUpdate\",\"E\":1700000000000,\"s\":" + quoted(symbol) +
                    ",\"U\":" + std::to_string(first_id) + ",\"u\":" + std::to_string(final_id);
  if (previous_final) out += ",\"pu\":" + std::to_string(*previous_final);
  out += ",\"b\":" + levels_json(bids) + ",\"a\":" + levels_json(asks) + "}";
  return out;
}

std::string depth_snapshot_json(std::uint64_t last_update_id,
                                std::vector<std::pair<std::string, std::string>> bids,
                                std::vector<std::pair<std::string, std::string>> asks) {
  return "{\"lastUpdateId\":" + std::to_string(last_update_id) + ",\"bids\":" + levels_json(bids) +
         ",\"asks\":" + levels_json(asks) + "}";
}

std::string agg_trade_json(std::string_view symbol, std::string_view price, std::string_view qty,
                           std::int64_t time_ms, bool buyer_is_maker, std::uint64_t first_id,
                           std::uint64_t last_id) {
  return "{\"e\":\"aggTrade\",\"E\":" + std::to_string(time_ms) + ",\"s\":" + quoted(symbol) +
         ",\"a\":" + std::to_string(first_id) + ",\"p\":" + quoted(price) +
         ",\"q\":" + quoted(qty) + ",\"f\":" + std::to_string(first_id) +
         ",\"l\":" + std::to_string(last_id) + ",\"T\":" + std::to_string(time_ms) +
         ",\"m\":" + (buyer_is_maker ? "true" : "false") + "}";
}

std::string kline_json(std::string_view symbol, std::int64_t open_ms, std::int64_t close_ms,
                       std::string_view open, std::string_view high, std::string_view low,
                       std::string_view close, std::string_view volume, bool closed) {
  return "{\"e\":\"kline\",\"E\":" + std::to_string(close_ms) + ",\"s\":" + quoted(symbol) +
         ",\"k\":{\"t\":" + std::to_string(open_ms) + ",\"T\":" + std::to_string(close_ms) +
         ",\"s\":" + quoted(symbol) + ",\"i\":\"1m\",\"o\":" + quoted(open) +
         ",\"c\":" + quoted(close) + ",\"h\":" + quoted(high) + ",\"l\":" + quoted(low) +
         ",\"v\":" + quoted(volume) + ",\"n\":1,\"x\":" + (closed ? "true" : "false") +
         ",\"q\":\"0\",\"V\":\"0\",\"Q\":\"0\",\"B\":\"0\"}}";
}

std::string book_ticker_json(std::string_view symbol, std::string_view bid,
                             std::string_view bid_qty, std::string_view ask,
                             std::string_view ask_qty) {
  return "{\"u\":1,\"s\":" + quoted(symbol) + ",\"b\":" + quoted(bid) +
         ",\"B\":" + quoted(bid_qty) + ",\"a\":" + quoted(ask) + ",\"A\":" + quoted(ask_qty) + "}";
}

std::string mark_price_json(std::string_view symbol, std::int64_t time_ms, std::string_view mark,
                            std::string_view index) {
  return "{\"e\":\"markPriceUpdate\",\"E\":" + std::to_string(time_ms) +
         ",\"s\":" + quoted(symbol) + ",\"p\":" + quoted(mark) + ",\"i\":" + quoted(index) +
         ",\"r\":\"0.0001\",\"T\":" + std::to_string(time_ms) + "}";
}

// ---- market streams ----

namespace {

std::string id_json(const JsonValue* id) {
  if (!id) return "null";
  return to_json(*id);
}

WsScript stream_script() {
  WsScript script;
  script.rules.push_back(
      WsRule{[](std::string_view text) { return text.find("SUBSCRIBE") != std::string_view::npos; },
             [](std::string_view text) {
               auto value = JsonValue::parse(text);
               const JsonValue* id = value ? value->find("id") : nullptr;
               return std::vector<WsAction>{
                   WsAction::text("{\"result\":null,\"id\":" + id_json(id) + "}")};
             }});
  return script;
}

std::string strip_path(std::string url) {
  auto scheme = url.find("://");
  auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return slash == std::string::npos ? url : url.substr(0, slash);
}

}  // namespace

BinanceStreamSim::BinanceStreamSim(bool tls)
    : server_(stream_script(), ScriptedWsServer::Options{.tls = tls}) {}

std::string BinanceStreamSim::base_url() const {
  return strip_path(server_.url("/"));
}

void BinanceStreamSim::push(std::vector<std::string> frames) {
  std::vector<WsAction> actions;
  for (auto& f : frames) actions.push_back(WsAction::text(std::move(f)));
  server_.broadcast(std::move(actions));
}

void BinanceStreamSim::push_depth_sequence(const std::vector<std::string>& updates,
                                           std::optional<std::size_t> gap_at,
                                           const std::vector<std::size_t>& replay) {
  std::vector<std::string> frames;
  for (std::size_t i = 0; i < updates.size(); ++i) {
    if (gap_at && *gap_at == i) continue;
    frames.push_back(updates[i]);
  }
  for (std::size_t i : replay) {
    if (i < updates.size()) frames.push_back(updates[i]);
  }
  push(std::move(frames));
}

std::vector<std::string> BinanceStreamSim::commands() const {
  std::vector<std::string> out;
  for (const auto& r : server_.received()) {
    if (r.kind == WsReceived::Kind::Text) out.push_back(r.data);
  }
  return out;
}

// ---- WebSocket API ----

struct BinanceWsApiSim::State {
  mutable std::mutex mutex;
  std::vector<Request> requests;
  std::set<std::string> withheld;
  std::map<std::string, std::pair<std::int64_t, std::string>> failures;
  bool silent = false;
  std::set<std::string> lost;
  std::map<std::string, std::string> orders_by_client_id;  // placed orders, as answered
  std::uint64_t next_order_id = 1000;
  std::vector<ExchangeRule> rules;
};

namespace {

// The text the WebSocket API signs: params sorted by key, signature and nulls left out.
std::string ws_signed_text(const JsonValue& params) {
  std::string out;
  const auto& keys = params.keys();
  const auto& values = params.items();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == "signature" || values[i].is_null()) continue;
    if (!out.empty()) out.push_back('&');
    out += keys[i] + "=";
    const JsonValue& v = values[i];
    if (v.is_string()) {
      out += v.as_string();
    } else if (v.is_number() || v.is_bool()) {
      out += to_json(v);
    }
  }
  return out;
}

std::string result_frame(std::string_view id, const std::string& result) {
  return "{\"id\":" + quoted(id) + ",\"status\":200,\"result\":" + result + "}";
}

std::string error_frame(std::string_view id, std::int64_t code, std::string_view msg) {
  return "{\"id\":" + quoted(id) + ",\"status\":400,\"error\":{\"code\":" + std::to_string(code) +
         ",\"msg\":" + quoted(msg) + "}}";
}

std::string text_param(const JsonValue* params, std::string_view key) {
  const JsonValue* v = params ? params->find(key) : nullptr;
  if (!v) return {};
  if (v->is_string()) return v->as_string();
  return to_json(*v);
}

}  // namespace

BinanceWsApiSim::BinanceWsApiSim() : BinanceWsApiSim(Options{}) {}

BinanceWsApiSim::BinanceWsApiSim(Options options)
    : options_(std::move(options)),
      state_(std::make_shared<State>()),
      server_(WsScript{}, ScriptedWsServer::Options{.tls = options_.tls}) {
  state_->rules = binance_ws_api_rules({.hedge_mode = options_.hedge_mode});
  WsScript script;
  script.rules.push_back(WsRule{[](std::string_view) { return true; },
                                [this](std::string_view text) { return answer(text); }});
  server_.set_script(std::move(script));
}

std::string BinanceWsApiSim::base_url() const {
  return strip_path(server_.url("/"));
}

void BinanceWsApiSim::withhold(std::string method) {
  std::lock_guard lock(state_->mutex);
  state_->withheld.insert(std::move(method));
}

void BinanceWsApiSim::lose(std::string method) {
  std::lock_guard lock(state_->mutex);
  state_->lost.insert(std::move(method));
}

void BinanceWsApiSim::go_silent(bool silent) {
  std::lock_guard lock(state_->mutex);
  state_->silent = silent;
}

void BinanceWsApiSim::fail_next(std::string method, std::int64_t code, std::string msg) {
  std::lock_guard lock(state_->mutex);
  state_->failures[std::move(method)] = {code, std::move(msg)};
}

std::vector<BinanceWsApiSim::Request> BinanceWsApiSim::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

bool BinanceWsApiSim::wait_for_requests(std::size_t count) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (requests().size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::vector<WsAction> BinanceWsApiSim::answer(std::string_view text) {
  auto value = JsonValue::parse(text);
  Request request;
  request.text = std::string(text);
  if (!value || !value->is_object()) {
    std::lock_guard lock(state_->mutex);
    state_->requests.push_back(std::move(request));
    return {WsAction::text(error_frame("", -1000, "Malformed request."))};
  }
  const JsonValue* id = value->find("id");
  const JsonValue* method = value->find("method");
  const JsonValue* params = value->find("params");
  request.id = id && id->is_string() ? id->as_string() : std::string();
  request.method = method && method->is_string() ? method->as_string() : std::string();
  bool has_signature = params && params->is_object() && params->find("signature");
  if (has_signature) {
    request.signature_valid = text_param(params, "apiKey") == options_.api_key &&
                              binance_signature(options_.api_secret, ws_signed_text(*params)) ==
                                  text_param(params, "signature");
  }

  std::lock_guard lock(state_->mutex);
  state_->requests.push_back(request);
  if (state_->silent || state_->lost.count(request.method)) return {};
  // A withheld reply is lost on the way back: the exchange still did what was asked.
  auto actions = respond(request, params, has_signature);
  if (state_->withheld.count(request.method)) return {};
  return actions;
}

std::vector<WsAction> BinanceWsApiSim::respond(const Request& request, const JsonValue* params,
                                               bool has_signature) {
  if (auto f = state_->failures.find(request.method); f != state_->failures.end()) {
    auto [code, msg] = f->second;
    state_->failures.erase(f);
    return {WsAction::text(error_frame(request.id, code, msg))};
  }
  const std::string& m = request.method;
  if (m == "ping") return {WsAction::text(result_frame(request.id, "{}"))};
  if (m == "userDataStream.ping") return {WsAction::text(result_frame(request.id, "{}"))};
  if (!has_signature || !request.signature_valid) {
    return {
        WsAction::text(error_frame(request.id, -1022, "Signature for this request is not valid."))};
  }
  if (m == "userDataStream.subscribe.signature") {
    return {WsAction::text(result_frame(request.id, "{\"subscriptionId\":0}"))};
  }
  RuleRequest checked{.method = {}, .endpoint = m, .params = {}};
  for (std::size_t i = 0; i < params->keys().size(); ++i) {
    const JsonValue& v = params->items()[i];
    if (v.is_null()) continue;
    checked.params[params->keys()[i]] = v.is_string() ? v.as_string() : to_json(v);
  }
  if (auto refusal = first_refusal(state_->rules, checked)) {
    return {WsAction::text(error_frame(request.id, refusal->code, refusal->message))};
  }
  std::string symbol = text_param(params, "symbol");
  if (m == "order.place") {
    std::uint64_t order_id = state_->next_order_id++;
    const std::string client_id = text_param(params, "newClientOrderId");
    std::string order = "{\"symbol\":" + quoted(symbol) +
                        ",\"orderId\":" + std::to_string(order_id) +
                        ",\"clientOrderId\":" + quoted(client_id) + ",\"status\":\"NEW\"}";
    if (!client_id.empty()) state_->orders_by_client_id[client_id] = order;
    return {WsAction::text(result_frame(request.id, order))};
  }
  if (m == "order.status") {
    auto it = state_->orders_by_client_id.find(text_param(params, "origClientOrderId"));
    if (it == state_->orders_by_client_id.end()) {
      return {WsAction::text(error_frame(request.id, -2013, "Order does not exist."))};
    }
    return {WsAction::text(result_frame(request.id, it->second))};
  }
  if (m == "order.cancel") {
    return {WsAction::text(
        result_frame(request.id, "{\"symbol\":" + quoted(symbol) + ",\"orderId\":" +
                                     text_param(params, "orderId") + ",\"status\":\"CANCELED\"}"))};
  }
  if (m == "openOrders.cancelAll") return {WsAction::text(result_frame(request.id, "[]"))};
  return {WsAction::text(error_frame(request.id, -1100, "Unknown method."))};
}

}  // namespace vantrell::test
