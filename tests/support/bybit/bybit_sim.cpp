#include "tests/support/bybit/bybit_sim.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <condition_variable>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "base/serde/json_value.h"
#include "tests/support/bybit/bybit_sim_rules.h"
#include "tests/support/exchange_rules.h"

namespace vantrell::test {

std::string bybit_hmac(std::string_view secret, std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &size);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0x0f]);
  }
  return out;
}

const char* to_string(BybitSignCheck check) {
  switch (check) {
    case BybitSignCheck::Unsigned: return "Unsigned";
    case BybitSignCheck::Valid: return "Valid";
    case BybitSignCheck::UnknownKey: return "UnknownKey";
    case BybitSignCheck::Expired: return "Expired";
    case BybitSignCheck::BadSignature: return "BadSignature";
    case BybitSignCheck::Incomplete: return "Incomplete";
  }
  return "?";
}

namespace {

std::int64_t local_now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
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

CannedResponse json_response(std::string body) {
  return CannedResponse{.status = 200,
                        .headers = {{"Content-Type", "application/json"}},
                        .body = std::move(body)};
}

bool is_private(std::string_view path) {
  return path.starts_with("/v5/account/") || path.starts_with("/v5/position/") ||
         path.starts_with("/v5/order/") || path.starts_with("/v5/execution/");
}

}  // namespace

std::string bybit_envelope(std::int64_t code, std::string_view msg, std::string_view result) {
  return fmt::format(R"({{"retCode":{},"retMsg":{},"result":{},"retExtInfo":{{}},"time":{}}})",
                     code, quoted(msg), result, local_now_ms());
}

BybitRestSim::BybitRestSim() : BybitRestSim(Options{}) {}

BybitRestSim::BybitRestSim(Options options)
    : options_(std::move(options)), server_(ScriptedHttpServer::Options{.tls = options_.tls}) {
  server_.set_gate([this, rules = bybit_rest_rules()](
                       const RecordedRequest& request) -> std::optional<CannedResponse> {
    const BybitSignCheck sign = check(request);
    auto refuse = [](std::int64_t code, std::string_view msg) {
      return json_response(bybit_envelope(code, msg, "{}"));
    };
    switch (sign) {
      case BybitSignCheck::UnknownKey:
      case BybitSignCheck::Incomplete:
        return refuse(10003, "API key is invalid.");
      case BybitSignCheck::Expired:
        return refuse(10002,
                      "invalid request, please check your server timestamp or recv_window param");
      case BybitSignCheck::BadSignature:
        return refuse(10004, "error sign! origin_string[...]");
      case BybitSignCheck::Unsigned:
        if (is_private(request.path)) return refuse(10003, "API key is invalid.");
        break;
      case BybitSignCheck::Valid:
        break;
    }
    if (auto refusal = first_refusal(rules, bybit_rule_request(request))) {
      return CannedResponse{.status = refusal->status,
                            .headers = {{"Content-Type", "application/json"}},
                            .body = bybit_envelope(refusal->code, refusal->message, "{}")};
    }
    Handler handler;
    {
      std::lock_guard lock(mutex_);
      auto it = handlers_.find(request.method + " " + request.path);
      if (it != handlers_.end()) handler = it->second;
    }
    if (handler) return handler(request);
    return std::nullopt;
  });
}

std::string BybitRestSim::base_url() const {
  std::string url = server_.url("/");
  url.pop_back();
  return url;
}

std::int64_t BybitRestSim::server_now_ms() const { return local_now_ms() + options_.clock_offset_ms; }

void BybitRestSim::handle(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[method + " " + path] = std::move(handler);
}

void BybitRestSim::script_result(std::string method, std::string path, std::string result_json) {
  handle(std::move(method), std::move(path), [result_json](const RecordedRequest&) {
    return json_response(bybit_envelope(0, "OK", result_json));
  });
}

void BybitRestSim::script_error(std::string method, std::string path, std::int64_t code,
                                std::string msg) {
  handle(std::move(method), std::move(path), [code, msg](const RecordedRequest&) {
    return json_response(bybit_envelope(code, msg, "{}"));
  });
}

void BybitRestSim::script_pages(std::string method, std::string path,
                                std::vector<std::string> lists, bool endless) {
  handle(std::move(method), std::move(path), [lists, endless](const RecordedRequest& request) {
    std::size_t index = 0;
    auto params = bybit_rule_request(request).params;
    if (auto it = params.find("cursor"); it != params.end()) {
      index = std::stoul(it->second.substr(1));
    }
    if (index >= lists.size()) index = lists.size() - 1;
    std::string cursor;
    if (index + 1 < lists.size()) {
      cursor = fmt::format("p{}", index + 1);
    } else if (endless) {
      cursor = fmt::format("p{}", index);
    }
    return json_response(bybit_envelope(
        0, "OK",
        fmt::format(R"({{"category":"linear","list":{},"nextPageCursor":{}}})", lists[index],
                    quoted(cursor))));
  });
}

void BybitRestSim::script_server_time(std::int64_t nanos) {
  script_result("GET", "/v5/market/time",
                fmt::format(R"({{"timeSecond":"{}","timeNano":"{}"}})", nanos / 1000000000, nanos));
}

std::vector<RecordedRequest> BybitRestSim::requests_to(std::string_view path) const {
  std::vector<RecordedRequest> out;
  for (auto& r : server_.requests()) {
    if (r.path == path) out.push_back(r);
  }
  return out;
}

BybitSignCheck BybitRestSim::check(const RecordedRequest& request) const {
  auto key = request.header("X-BAPI-API-KEY");
  auto ts = request.header("X-BAPI-TIMESTAMP");
  auto sign = request.header("X-BAPI-SIGN");
  auto window = request.header("X-BAPI-RECV-WINDOW");
  if (!key && !ts && !sign && !window) return BybitSignCheck::Unsigned;
  if (!key || !ts || !sign) return BybitSignCheck::Incomplete;
  if (*key != options_.api_key) return BybitSignCheck::UnknownKey;
  std::int64_t recv = window ? std::stoll(*window) : 5000;
  std::int64_t stamp = 0;
  try {
    stamp = std::stoll(*ts);
  } catch (...) {
    return BybitSignCheck::Expired;
  }
  const std::int64_t now = server_now_ms();
  if (stamp < now - recv || stamp >= now + 1000) return BybitSignCheck::Expired;
  const std::string payload = request.method == "GET" ? request.query : request.body;
  const std::string text = *ts + *key + (window ? *window : std::string()) + payload;
  if (bybit_hmac(options_.api_secret, text) != *sign) return BybitSignCheck::BadSignature;
  return BybitSignCheck::Valid;
}

// ---- frames ----

std::string bybit_depth_json(std::string_view symbol, bool snapshot, std::uint64_t update_id,
                             const std::vector<std::pair<std::string, std::string>>& bids,
                             const std::vector<std::pair<std::string, std::string>>& asks) {
  return fmt::format(
      R"({{"topic":"orderbook.1000.{}","type":"{}","ts":{},"data":{{"s":"{}","b":{},"a":{},"u":{},"seq":{}}},"cts":{}}})",
      symbol, snapshot ? "snapshot" : "delta", local_now_ms(), symbol, levels_json(bids),
      levels_json(asks), update_id, update_id * 10, local_now_ms());
}

std::string bybit_trade_json(std::string_view symbol, std::string_view side,
                             std::string_view price, std::string_view qty, std::int64_t time_ms) {
  return fmt::format(
      R"({{"topic":"publicTrade.{}","type":"snapshot","ts":{},"data":[{{"T":{},"s":"{}","S":"{}","v":"{}","p":"{}","L":"PlusTick","i":"t-{}","BT":false}}]}})",
      symbol, time_ms, time_ms, symbol, side, qty, price, time_ms);
}

std::string bybit_kline_json(std::string_view topic, std::int64_t start_ms, std::int64_t end_ms,
                             std::string_view open, std::string_view high, std::string_view low,
                             std::string_view close, std::string_view volume, bool confirm) {
  return fmt::format(
      R"({{"topic":"{}","type":"snapshot","ts":{},"data":[{{"start":{},"end":{},"interval":"1","open":"{}","close":"{}","high":"{}","low":"{}","volume":"{}","turnover":"0","confirm":{},"timestamp":{}}}]}})",
      topic, end_ms, start_ms, end_ms, open, close, high, low, volume, confirm ? "true" : "false",
      end_ms);
}

std::string bybit_ticker_json(std::string_view symbol, std::string_view bid,
                              std::string_view bid_qty, std::string_view ask,
                              std::string_view ask_qty, std::string_view last) {
  return fmt::format(
      R"({{"topic":"tickers.{}","type":"snapshot","ts":{},"data":{{"symbol":"{}","bid1Price":"{}","bid1Size":"{}","ask1Price":"{}","ask1Size":"{}","lastPrice":"{}"}}}})",
      symbol, local_now_ms(), symbol, bid, bid_qty, ask, ask_qty, last);
}

std::string bybit_private_json(std::string_view topic, std::string_view data_array) {
  return fmt::format(R"({{"id":"x","topic":"{}","creationTime":{},"data":{}}})", topic,
                     local_now_ms(), data_array);
}

// ---- WebSocket endpoints ----

struct BybitWsSim::State {
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<Request> requests;
  std::set<std::string> withheld, lost;
  std::map<std::string, std::pair<std::int64_t, std::string>> fail_next;
  bool silent = false;
  std::size_t logins = 0;
  std::uint64_t next_order = 1000;
  std::set<std::string> live_orders;
};

BybitWsSim::BybitWsSim(Options options)
    : options_(std::move(options)),
      state_(std::make_shared<State>()),
      server_(WsScript{}, ScriptedWsServer::Options{.tls = options_.tls}) {
  WsScript script;
  script.rules.push_back(WsRule{[](std::string_view) { return true; },
                                [this](std::string_view text) { return answer(text); }});
  server_.set_script(std::move(script));
}

void BybitWsSim::push(std::vector<std::string> frames) {
  std::vector<WsAction> actions;
  for (auto& f : frames) actions.push_back(WsAction::text(std::move(f)));
  server_.broadcast(std::move(actions));
}

void BybitWsSim::withhold(std::string op) {
  std::lock_guard lock(state_->mutex);
  state_->withheld.insert(std::move(op));
}
void BybitWsSim::lose(std::string op) {
  std::lock_guard lock(state_->mutex);
  state_->lost.insert(std::move(op));
}
void BybitWsSim::fail_next(std::string op, std::int64_t code, std::string msg) {
  std::lock_guard lock(state_->mutex);
  state_->fail_next[std::move(op)] = {code, std::move(msg)};
}
void BybitWsSim::go_silent(bool silent) {
  std::lock_guard lock(state_->mutex);
  state_->silent = silent;
}

std::vector<BybitWsSim::Request> BybitWsSim::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

std::vector<BybitWsSim::Request> BybitWsSim::requests_of(std::string_view op) const {
  std::lock_guard lock(state_->mutex);
  std::vector<Request> out;
  for (const auto& r : state_->requests) {
    if (r.op == op) out.push_back(r);
  }
  return out;
}

bool BybitWsSim::wait_for_requests(std::string_view op, std::size_t count) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, std::chrono::seconds(10), [&] {
    std::size_t n = 0;
    for (auto& r : state_->requests) n += r.op == op ? 1 : 0;
    return n >= count;
  });
}

std::size_t BybitWsSim::logins() const {
  std::lock_guard lock(state_->mutex);
  return state_->logins;
}

std::vector<WsAction> BybitWsSim::answer(std::string_view text) {
  auto parsed = JsonValue::parse(text);
  if (!parsed || !parsed->is_object()) return {};
  const JsonValue* op_value = parsed->find("op");
  if (!op_value || !op_value->is_string()) return {};
  const std::string op = op_value->as_string();
  std::string req_id;
  if (const JsonValue* r = parsed->find("reqId"); r && r->is_string()) req_id = r->as_string();
  std::lock_guard lock(state_->mutex);
  state_->requests.push_back(Request{op, req_id, std::string(text)});
  state_->changed.notify_all();
  if (state_->silent) return {};
  const bool trade = options_.kind == Kind::Trade;
  const JsonValue* args = parsed->find("args");

  if (op == "ping") {
    if (options_.kind == Kind::Public) {
      return {WsAction::text(R"({"success":true,"ret_msg":"pong","conn_id":"sim","op":"ping"})")};
    }
    return {WsAction::text(
        fmt::format(R"({{"op":"pong","args":["{}"],"conn_id":"sim"}})", local_now_ms()))};
  }
  if (op == "auth") {
    bool ok = false;
    std::string why = "Params Error";
    if (args && args->is_array() && args->size() == 3 && args->items()[0].is_string() &&
        args->items()[2].is_string() && args->items()[1].is_number()) {
      const std::string& key = args->items()[0].as_string();
      const std::int64_t expires = args->items()[1].type() == JsonValue::Type::UInt
                                       ? static_cast<std::int64_t>(args->items()[1].as_uint())
                                       : args->items()[1].as_int();
      const std::string expected =
          bybit_hmac(options_.api_secret, "GET/realtime" + std::to_string(expires));
      if (key != options_.api_key) {
        why = "Invalid apikey";
      } else if (expires <= local_now_ms()) {
        why = "Params Error";
      } else if (expected != args->items()[2].as_string()) {
        why = "Signature is invalid";
      } else {
        ok = true;
      }
    }
    if (ok) ++state_->logins;
    if (trade) {
      return {WsAction::text(fmt::format(R"({{"retCode":{},"retMsg":{},"op":"auth","connId":"sim"}})",
                                         ok ? 0 : 10004, quoted(ok ? "OK" : why)))};
    }
    return {WsAction::text(fmt::format(R"({{"success":{},"ret_msg":{},"op":"auth","conn_id":"sim"}})",
                                       ok ? "true" : "false", quoted(ok ? "" : why)))};
  }
  if (op == "subscribe" || op == "unsubscribe") {
    bool ok = true;
    if (options_.kind == Kind::Private && state_->logins == 0) ok = false;
    if (args && args->is_array()) {
      for (const auto& a : args->items()) {
        if (!a.is_string()) continue;
        for (const auto& refused : options_.refused_topics) {
          if (a.as_string() == refused) ok = false;
        }
      }
    }
    return {WsAction::text(fmt::format(
        R"({{"success":{},"ret_msg":"{}","conn_id":"sim","req_id":"","op":"{}"}})",
        ok ? "true" : "false", ok ? "" : "Invalid topic", op))};
  }
  if (trade && (op == "order.create" || op == "order.cancel")) {
    if (state_->lost.contains(op)) return {};
    std::int64_t code = 0;
    std::string msg = "OK";
    std::string order_id, link_id;
    const JsonValue* order = args && args->is_array() && args->size() == 1 ? &args->items()[0] : nullptr;
    const JsonValue* header = parsed->find("header");
    if (state_->logins == 0) {
      code = 10003;
      msg = "Not authorized";
    } else if (!header || !header->find("X-BAPI-TIMESTAMP")) {
      code = 10001;
      msg = "header X-BAPI-TIMESTAMP is missing";
    } else if (!order || !order->is_object()) {
      code = 10001;
      msg = "params error: args";
    } else if (auto f = state_->fail_next.find(op); f != state_->fail_next.end()) {
      code = f->second.first;
      msg = f->second.second;
      state_->fail_next.erase(f);
    }
    auto text_of = [&](std::string_view key) -> std::string {
      if (!order) return {};
      const JsonValue* v = order->find(key);
      return v && v->is_string() ? v->as_string() : std::string();
    };
    if (code == 0 && op == "order.create") {
      for (const char* required : {"category", "symbol", "side", "orderType", "qty"}) {
        if (text_of(required).empty()) {
          code = 10001;
          msg = std::string("params error: ") + required + " is empty";
          break;
        }
      }
      if (code == 0 && text_of("orderType") == "Limit" && text_of("price").empty()) {
        code = 10001;
        msg = "params error: price is empty for a Limit order";
      }
      if (code == 0) {
        order_id = std::to_string(state_->next_order++);
        link_id = text_of("orderLinkId");
        state_->live_orders.insert(order_id);
      }
    } else if (code == 0) {
      order_id = text_of("orderId");
      if (!state_->live_orders.erase(order_id)) {
        code = 110001;
        msg = "order not exists or too late to cancel";
        order_id.clear();
      }
    }
    if (state_->withheld.contains(op)) return {};
    const std::string data =
        order_id.empty() ? "{}"
                         : fmt::format(R"({{"orderId":"{}","orderLinkId":{}}})", order_id,
                                       quoted(link_id));
    return {WsAction::text(fmt::format(
        R"({{"reqId":{},"retCode":{},"retMsg":{},"op":"{}","data":{},"header":{{"X-Bapi-Limit":"10"}},"connId":"sim"}})",
        quoted(req_id), code, quoted(msg), op, data))};
  }
  return {};
}

}  // namespace vantrell::test
