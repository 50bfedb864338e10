#include "tests/support/okx/okx_sim.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/serde/json_value.h"

namespace vantrell::test {

std::string okx_sim_signature(std::string_view secret, std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &size);
  unsigned char out[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
  int n = EVP_EncodeBlock(out, digest, static_cast<int>(size));
  return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
}

namespace {

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::string levels_json(const OkxLevels& levels) {
  std::string out = "[";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i) out.push_back(',');
    out += "[" + quoted(levels[i].first) + "," + quoted(levels[i].second) + ",\"0\",\"1\"]";
  }
  return out + "]";
}

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// "YYYY-MM-DDTHH:MM:SS.mmmZ" in milliseconds, or none.
std::optional<std::int64_t> parse_iso_ms(std::string_view text) {
  if (text.size() != 24 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':' || text[16] != ':' || text[19] != '.' || text[23] != 'Z') {
    return std::nullopt;
  }
  auto num = [&](std::size_t at, std::size_t len) -> std::optional<int> {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  auto y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2),
       s = num(17, 2), ms = num(20, 3);
  if (!y || !mo || !d || !h || !mi || !s || !ms) return std::nullopt;
  std::tm tm{};
  tm.tm_year = *y - 1900;
  tm.tm_mon = *mo - 1;
  tm.tm_mday = *d;
  tm.tm_hour = *h;
  tm.tm_min = *mi;
  tm.tm_sec = *s;
  return static_cast<std::int64_t>(timegm(&tm)) * 1000 + *ms;
}

CannedResponse okx_refusal(unsigned status, std::string_view code, std::string_view msg) {
  return CannedResponse{.status = status,
                        .headers = {{"Content-Type", "application/json"}},
                        .body = okx_envelope("[]", code, msg)};
}

}  // namespace

std::string okx_envelope(std::string_view data_json, std::string_view code, std::string_view msg) {
  return "{\"code\":" + quoted(code) + ",\"msg\":" + quoted(msg) + ",\"data\":" +
         std::string(data_json) + "}";
}

const char* to_string(OkxSignatureCheck check) {
  switch (check) {
    case OkxSignatureCheck::Unsigned:
      return "Unsigned";
    case OkxSignatureCheck::Valid:
      return "Valid";
    case OkxSignatureCheck::MissingKey:
      return "MissingKey";
    case OkxSignatureCheck::BadPassphrase:
      return "BadPassphrase";
    case OkxSignatureCheck::BadTimestamp:
      return "BadTimestamp";
    case OkxSignatureCheck::Expired:
      return "Expired";
    case OkxSignatureCheck::BadSignature:
      return "BadSignature";
  }
  return "?";
}

std::vector<ExchangeRule> okx_rest_rules() {
  const std::string kEmpty = "Parameter {param} can not be empty.";
  const std::string kBad = "Parameter {param} error";
  std::vector<ExchangeRule> rules = {
      {.method = "GET", .endpoint = "/api/v5/public/instruments", .check = Required{"instType"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/market/ticker", .check = Required{"instId"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/market/tickers", .check = Required{"instType"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/market/trades", .check = Required{"instId"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/market/trades", .check = MaxValue{"limit", 500},
       .code = 51000, .message = kBad},
      {.method = "GET", .endpoint = "/api/v5/market/candles", .check = Required{"instId"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/market/candles", .check = MaxValue{"limit", 300},
       .code = 51000, .message = kBad},
      {.method = "GET", .endpoint = "/api/v5/market/history-candles", .check = Required{"instId"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/market/history-candles",
       .check = MaxValue{"limit", 100}, .code = 51000, .message = kBad},
      {.method = "GET", .endpoint = "/api/v5/market/books", .check = Required{"instId"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/market/books", .check = MaxValue{"sz", 400},
       .code = 51000, .message = kBad},
      {.method = "GET", .endpoint = "/api/v5/public/funding-rate", .check = Required{"instId"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/public/position-tiers", .check = Required{"instType"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/public/position-tiers", .check = Required{"tdMode"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/public/position-tiers",
       .check = RequiredOneOf{{"instFamily", "uly"}}, .when = When{"instType", {"SWAP"}},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/trade/fills", .check = MaxValue{"limit", 100},
       .code = 51000, .message = kBad},
      {.method = "GET", .endpoint = "/api/v5/trade/fills-history", .check = Required{"instType"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/trade/fills-history", .check = MaxValue{"limit", 100},
       .code = 51000, .message = kBad},
      {.method = "GET", .endpoint = "/api/v5/trade/orders-algo-pending", .check = Required{"ordType"},
       .code = 50014, .message = kEmpty},
      {.method = "GET", .endpoint = "/api/v5/trade/orders-algo-pending",
       .check = MaxValue{"limit", 100}, .code = 51000, .message = kBad},
      {.method = "GET", .endpoint = "/api/v5/account/bills", .check = MaxValue{"limit", 100},
       .code = 51000, .message = kBad},
      {.method = "GET", .endpoint = "/api/v5/account/leverage-info", .check = Required{"mgnMode"},
       .code = 50014, .message = kEmpty},
      {.method = "POST", .endpoint = "/api/v5/account/set-leverage", .check = Required{"lever"},
       .code = 50014, .message = kEmpty},
      {.method = "POST", .endpoint = "/api/v5/account/set-leverage", .check = Required{"mgnMode"},
       .code = 50014, .message = kEmpty},
      {.method = "POST", .endpoint = "/api/v5/account/set-leverage",
       .check = OneOf{"mgnMode", {"isolated", "cross"}}, .code = 51000, .message = kBad},
  };
  for (const char* field : {"instId", "tdMode", "side", "ordType"}) {
    rules.push_back({.method = "POST", .endpoint = "/api/v5/trade/order-algo",
                     .check = Required{field}, .code = 50014, .message = kEmpty});
  }
  rules.push_back({.method = "POST", .endpoint = "/api/v5/trade/order-algo",
                   .check = OneOf{"ordType", {"conditional", "oco", "trigger", "move_order_stop",
                                              "twap", "chase"}},
                   .code = 51000, .message = kBad});
  rules.push_back({.method = "POST", .endpoint = "/api/v5/trade/order-algo",
                   .check = Required{"triggerPx"}, .when = When{"ordType", {"trigger"}},
                   .code = 50014, .message = kEmpty});
  rules.push_back({.method = "POST", .endpoint = "/api/v5/trade/order-algo",
                   .check = RequiredOneOf{{"callbackRatio", "callbackSpread"}},
                   .when = When{"ordType", {"move_order_stop"}}, .code = 50014,
                   .message = kEmpty});
  rules.push_back({.method = "POST", .endpoint = "/api/v5/trade/order-algo",
                   .check = TextRule{"algoClOrdId", 32, ""}, .code = 51000, .message = kBad});
  return rules;
}

// ---- REST ----

OkxRestSim::OkxRestSim() : OkxRestSim(Options{}) {}

OkxRestSim::OkxRestSim(Options options)
    : options_(std::move(options)), server_(ScriptedHttpServer::Options{.tls = options_.tls}) {
  server_.set_gate([this, rules = okx_rest_rules()](
                       const RecordedRequest& request) -> std::optional<CannedResponse> {
    bool private_path = request.path.starts_with("/api/v5/account/") ||
                        request.path.starts_with("/api/v5/trade/");
    OkxSignatureCheck result = check(request);
    if (private_path && result == OkxSignatureCheck::Unsigned) {
      return okx_refusal(401, "50103", "Request header OK-ACCESS-KEY can not be empty.");
    }
    switch (result) {
      case OkxSignatureCheck::MissingKey:
        return okx_refusal(401, "50111", "Invalid OK-ACCESS-KEY.");
      case OkxSignatureCheck::BadPassphrase:
        return okx_refusal(401, "50105", "Invalid OK-ACCESS-PASSPHRASE.");
      case OkxSignatureCheck::BadTimestamp:
        return okx_refusal(401, "50112", "Invalid OK-ACCESS-TIMESTAMP.");
      case OkxSignatureCheck::Expired:
        return okx_refusal(401, "50102", "Timestamp request expired.");
      case OkxSignatureCheck::BadSignature:
        return okx_refusal(401, "50113", "Invalid Sign.");
      case OkxSignatureCheck::Unsigned:
      case OkxSignatureCheck::Valid:
        break;
    }
    if (auto refusal = first_refusal(rules, rule_request(request))) {
      return okx_refusal(refusal->status, std::to_string(refusal->code), refusal->message);
    }
    return std::nullopt;
  });
}

std::string OkxRestSim::base_url() const {
  std::string url = server_.url("/");
  url.pop_back();
  return url;
}

void OkxRestSim::script(std::string method, std::string path, CannedResponse response) {
  server_.add_route(std::move(method), std::move(path), std::move(response));
}

void OkxRestSim::script_data(std::string method, std::string path, std::string data_json) {
  script(std::move(method), std::move(path),
         CannedResponse{.headers = {{"Content-Type", "application/json"}},
                        .body = okx_envelope(data_json)});
}

void OkxRestSim::script_error(std::string method, std::string path, unsigned status,
                              std::string code, std::string msg) {
  script(std::move(method), std::move(path), okx_refusal(status, code, msg));
}

void OkxRestSim::script_server_time(std::int64_t server_millis) {
  script_data("GET", "/api/v5/public/time",
              "[{\"ts\":\"" + std::to_string(server_millis) + "\"}]");
}

OkxSignatureCheck OkxRestSim::check(const RecordedRequest& request) const {
  auto key = request.header("ok-access-key");
  auto sign = request.header("ok-access-sign");
  auto ts = request.header("ok-access-timestamp");
  auto passphrase = request.header("ok-access-passphrase");
  if (!key && !sign && !ts && !passphrase) return OkxSignatureCheck::Unsigned;
  if (!key || *key != options_.api_key) return OkxSignatureCheck::MissingKey;
  if (!passphrase || *passphrase != options_.passphrase) return OkxSignatureCheck::BadPassphrase;
  if (!ts) return OkxSignatureCheck::BadTimestamp;
  auto at = parse_iso_ms(*ts);
  if (!at) return OkxSignatureCheck::BadTimestamp;
  if (std::llabs(*at - now_ms()) > 30'000) return OkxSignatureCheck::Expired;
  std::string prehash = *ts + request.method + request.target + request.body;
  if (!sign || *sign != okx_sim_signature(options_.api_secret, prehash)) {
    return OkxSignatureCheck::BadSignature;
  }
  return OkxSignatureCheck::Valid;
}

// ---- public frames ----

std::int32_t okx_sim_book_checksum(const OkxLevels& bids, const OkxLevels& asks) {
  std::string text;
  for (std::size_t i = 0; i < 25; ++i) {
    if (i < bids.size()) {
      if (!text.empty()) text += ':';
      text += bids[i].first + ":" + bids[i].second;
    }
    if (i < asks.size()) {
      if (!text.empty()) text += ':';
      text += asks[i].first + ":" + asks[i].second;
    }
  }
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(crc));
}

std::string okx_book_frame(std::string_view inst_id, std::string_view action, const OkxLevels& bids,
                           const OkxLevels& asks, std::int64_t seq_id, std::int64_t prev_seq_id,
                           std::int32_t checksum, std::string_view channel) {
  return "{\"arg\":{\"channel\":" + quoted(channel) + ",\"instId\":" + quoted(inst_id) +
         "},\"action\":" + quoted(action) + ",\"data\":[{\"asks\":" + levels_json(asks) +
         ",\"bids\":" + levels_json(bids) + ",\"ts\":\"" + std::to_string(now_ms()) +
         "\",\"checksum\":" + std::to_string(checksum) + ",\"prevSeqId\":" +
         std::to_string(prev_seq_id) + ",\"seqId\":" + std::to_string(seq_id) + "}]}";
}

std::string okx_trades_frame(std::string_view inst_id, const std::vector<OkxSimTrade>& trades) {
  std::string out = "{\"arg\":{\"channel\":\"trades\",\"instId\":" + quoted(inst_id) +
                    "},\"data\":[";
  for (std::size_t i = 0; i < trades.size(); ++i) {
    const auto& t = trades[i];
    if (i) out += ',';
    out += "{\"instId\":" + quoted(inst_id) + ",\"tradeId\":" + quoted(t.trade_id) +
           ",\"px\":" + quoted(t.px) + ",\"sz\":" + quoted(t.sz) + ",\"side\":" + quoted(t.side) +
           ",\"ts\":\"" + std::to_string(t.ts) + "\",\"count\":\"1\"}";
  }
  return out + "]}";
}

std::string okx_candle_frame(std::string_view inst_id, std::string_view bar,
                             const std::vector<std::vector<std::string>>& rows) {
  std::string out = "{\"arg\":{\"channel\":\"candle" + std::string(bar) + "\",\"instId\":" +
                    quoted(inst_id) + "},\"data\":[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) out += ',';
    out += '[';
    for (std::size_t j = 0; j < rows[i].size(); ++j) {
      if (j) out += ',';
      out += quoted(rows[i][j]);
    }
    out += ']';
  }
  return out + "]}";
}

std::string okx_rest_book_json(const OkxLevels& bids, const OkxLevels& asks, std::int64_t ts) {
  return "[{\"asks\":" + levels_json(asks) + ",\"bids\":" + levels_json(bids) + ",\"ts\":\"" +
         std::to_string(ts) + "\"}]";
}

namespace {
void apply_side(std::vector<std::pair<std::string, std::string>>& side, const OkxLevels& changes,
                bool descending) {
  for (const auto& [px, sz] : changes) {
    auto it = std::find_if(side.begin(), side.end(), [&](const auto& l) {
      return std::stod(l.first) == std::stod(px);
    });
    bool remove = std::stod(sz) == 0.0;
    if (it != side.end()) {
      if (remove) {
        side.erase(it);
      } else {
        it->second = sz;
      }
    } else if (!remove) {
      side.emplace_back(px, sz);
    }
  }
  std::sort(side.begin(), side.end(), [descending](const auto& a, const auto& b) {
    return descending ? std::stod(a.first) > std::stod(b.first)
                      : std::stod(a.first) < std::stod(b.first);
  });
}
}  // namespace

void OkxSimBook::apply(const OkxLevels& bids, const OkxLevels& asks) {
  apply_side(bids_, bids, true);
  apply_side(asks_, asks, false);
}
OkxLevels OkxSimBook::bids() const { return bids_; }
OkxLevels OkxSimBook::asks() const { return asks_; }

// ---- public WebSocket ----

struct OkxPublicSim::State {
  std::mutex mutex;
  std::optional<std::pair<std::string, std::string>> refusal;
};

namespace {
std::string member_text(const JsonValue& v, std::string_view key) {
  const JsonValue* m = v.find(key);
  return m && m->is_string() ? m->as_string() : std::string();
}
}  // namespace

OkxPublicSim::OkxPublicSim(bool tls)
    : state_(std::make_shared<State>()),
      server_(WsScript{}, ScriptedWsServer::Options{.tls = tls}) {
  WsScript script;
  script.rules.push_back(WsRule{
      [](std::string_view text) { return text == "ping"; },
      [](std::string_view) { return std::vector<WsAction>{WsAction::text("pong")}; }});
  script.rules.push_back(WsRule{
      [](std::string_view text) { return text.find("\"op\"") != std::string_view::npos; },
      [state = state_](std::string_view text) {
        std::vector<WsAction> out;
        auto tree = JsonValue::parse(text);
        if (!tree || !tree->is_object()) {
          out.push_back(WsAction::text(R"({"event":"error","code":"60012","msg":"Invalid request"})"));
          return out;
        }
        std::string op = member_text(*tree, "op");
        std::lock_guard lock(state->mutex);
        const JsonValue* args = tree->find("args");
        if (!args || !args->is_array()) return out;
        for (const JsonValue& arg : args->items()) {
          if (state->refusal) {
            out.push_back(WsAction::text("{\"event\":\"error\",\"code\":" +
                                         quoted(state->refusal->first) + ",\"msg\":" +
                                         quoted(state->refusal->second) + "}"));
            continue;
          }
          out.push_back(WsAction::text("{\"event\":" + quoted(op) + ",\"arg\":{\"channel\":" +
                                       quoted(member_text(arg, "channel")) + ",\"instId\":" +
                                       quoted(member_text(arg, "instId")) +
                                       "},\"connId\":\"sim\"}"));
        }
        return out;
      }});
  server_.set_script(std::move(script));
}

void OkxPublicSim::push(std::vector<std::string> frames) {
  std::vector<WsAction> actions;
  for (auto& f : frames) actions.push_back(WsAction::text(std::move(f)));
  server_.broadcast(std::move(actions));
}

std::vector<std::string> OkxPublicSim::commands() const {
  std::vector<std::string> out;
  for (const auto& r : server_.received()) {
    if (r.kind == WsReceived::Kind::Text && r.data != "ping") out.push_back(r.data);
  }
  return out;
}

void OkxPublicSim::refuse_subscriptions(std::string code, std::string msg) {
  std::lock_guard lock(state_->mutex);
  state_->refusal.emplace(std::move(code), std::move(msg));
}

// ---- private WebSocket ----

struct OkxPrivateSim::State {
  mutable std::mutex mutex;
  std::vector<Request> requests;
  std::set<std::string> withheld;
  std::set<std::string> reordered;
  std::map<std::string, std::string> held_reply;  // op -> reply waiting for its successor
  std::map<std::string, std::pair<std::string, std::string>> fail_next;
  bool silent_login = false;
  std::size_t accepted = 0;
  std::size_t refused = 0;
  std::uint64_t next_order_id = 1000;
};

OkxPrivateSim::OkxPrivateSim() : OkxPrivateSim(Options{}) {}

OkxPrivateSim::OkxPrivateSim(Options options)
    : options_(std::move(options)),
      state_(std::make_shared<State>()),
      server_(WsScript{}, ScriptedWsServer::Options{.tls = options_.tls}) {
  WsScript script;
  script.rules.push_back(WsRule{[](std::string_view) { return true; },
                                [this](std::string_view text) { return answer(text); }});
  server_.set_script(std::move(script));
}

std::vector<WsAction> OkxPrivateSim::answer(std::string_view text) {
  std::vector<WsAction> out;
  if (text == "ping") {
    out.push_back(WsAction::text("pong"));
    return out;
  }
  auto tree = JsonValue::parse(text);
  if (!tree || !tree->is_object()) {
    out.push_back(WsAction::text(R"({"event":"error","code":"60012","msg":"Invalid request"})"));
    return out;
  }
  std::string op = member_text(*tree, "op");
  std::string id = member_text(*tree, "id");
  std::lock_guard lock(state_->mutex);
  state_->requests.push_back(Request{id, op, std::string(text)});
  const JsonValue* args = tree->find("args");
  const JsonValue* first =
      args && args->is_array() && !args->items().empty() ? &args->items().front() : nullptr;
  if (op == "login") {
    if (state_->silent_login) return out;
    auto refuse = [&](std::string_view code, std::string_view msg) {
      ++state_->refused;
      out.push_back(WsAction::text("{\"event\":\"error\",\"code\":" + quoted(code) +
                                   ",\"msg\":" + quoted(msg) + ",\"connId\":\"sim\"}"));
      return out;
    };
    if (!first) return refuse("60012", "Invalid request");
    std::string key = member_text(*first, "apiKey");
    std::string passphrase = member_text(*first, "passphrase");
    std::string ts = member_text(*first, "timestamp");
    std::string sign = member_text(*first, "sign");
    if (key != options_.api_key) return refuse("60005", "Invalid apiKey");
    if (passphrase != options_.passphrase) return refuse("60024", "Wrong passphrase");
    char* end = nullptr;
    long long seconds = std::strtoll(ts.c_str(), &end, 10);
    if (ts.empty() || *end != '\0') return refuse("60004", "Invalid timestamp");
    if (std::llabs(seconds * 1000 - now_ms()) > 30'000) {
      return refuse("60006", "Timestamp request expired");
    }
    if (sign != okx_sim_signature(options_.api_secret, ts + "GET/users/self/verify")) {
      return refuse("60007", "Invalid sign");
    }
    ++state_->accepted;
    out.push_back(WsAction::text(R"({"event":"login","code":"0","msg":"","connId":"sim"})"));
    return out;
  }
  if (op == "subscribe" || op == "unsubscribe") {
    if (args && args->is_array()) {
      for (const JsonValue& arg : args->items()) {
        out.push_back(WsAction::text("{\"event\":" + quoted(op) + ",\"arg\":{\"channel\":" +
                                     quoted(member_text(arg, "channel")) + ",\"instType\":" +
                                     quoted(member_text(arg, "instType")) +
                                     "},\"connId\":\"sim\"}"));
      }
    }
    return out;
  }
  if (op != "order" && op != "cancel-order") {
    out.push_back(WsAction::text(R"({"event":"error","code":"60012","msg":"Invalid request"})"));
    return out;
  }
  auto reply = [&](std::string_view code, std::string_view msg, std::string item) {
    return "{\"id\":" + quoted(id) + ",\"op\":" + quoted(op) + ",\"code\":" + quoted(code) +
           ",\"msg\":" + quoted(msg) + ",\"data\":[" + item + "],\"inTime\":\"1\",\"outTime\":\"2\"}";
  };
  auto item = [&](std::string_view ord_id, std::string_view s_code, std::string_view s_msg) {
    std::string cl = first ? member_text(*first, "clOrdId") : std::string();
    return "{\"ordId\":" + quoted(ord_id) + ",\"clOrdId\":" + quoted(cl) + ",\"tag\":\"\",\"sCode\":" +
           quoted(s_code) + ",\"sMsg\":" + quoted(s_msg) + "}";
  };
  std::string text_reply;
  if (!first) {
    text_reply = reply("60012", "Invalid request", "");
  } else if (auto it = state_->fail_next.find(op); it != state_->fail_next.end()) {
    text_reply = reply("1", "Operation failed.", item("", it->second.first, it->second.second));
    state_->fail_next.erase(it);
  } else {
    std::vector<std::string> required = op == "order"
                                            ? std::vector<std::string>{"instId", "tdMode", "side",
                                                                       "ordType", "sz"}
                                            : std::vector<std::string>{"instId"};
    std::string missing;
    for (const auto& field : required) {
      if (member_text(*first, field).empty()) {
        missing = field;
        break;
      }
    }
    if (missing.empty() && op == "order" && member_text(*first, "ordType") == "limit" &&
        member_text(*first, "px").empty()) {
      missing = "px";
    }
    if (missing.empty() && op == "cancel-order" && member_text(*first, "ordId").empty() &&
        member_text(*first, "clOrdId").empty()) {
      missing = "ordId";
    }
    if (!missing.empty()) {
      text_reply = reply("1", "Operation failed.", item("", "51000", "Parameter " + missing + " error"));
    } else {
      std::string ord_id = op == "order" ? std::to_string(state_->next_order_id++)
                                         : member_text(*first, "ordId");
      text_reply = reply("0", "", item(ord_id, "0", "Order placed"));
    }
  }
  if (state_->withheld.contains(op)) return out;
  if (state_->reordered.contains(op)) {
    auto held = state_->held_reply.find(op);
    if (held == state_->held_reply.end()) {
      state_->held_reply.emplace(op, std::move(text_reply));
      return out;
    }
    out.push_back(WsAction::text(std::move(text_reply)));
    out.push_back(WsAction::text(std::move(held->second)));
    state_->held_reply.erase(held);
    return out;
  }
  out.push_back(WsAction::text(std::move(text_reply)));
  return out;
}

void OkxPrivateSim::withhold(std::string op) {
  std::lock_guard lock(state_->mutex);
  state_->withheld.insert(std::move(op));
}
void OkxPrivateSim::reorder(std::string op) {
  std::lock_guard lock(state_->mutex);
  state_->reordered.insert(std::move(op));
}
void OkxPrivateSim::fail_next(std::string op, std::string s_code, std::string s_msg) {
  std::lock_guard lock(state_->mutex);
  state_->fail_next[std::move(op)] = {std::move(s_code), std::move(s_msg)};
}
void OkxPrivateSim::silent_login(bool silent) {
  std::lock_guard lock(state_->mutex);
  state_->silent_login = silent;
}
void OkxPrivateSim::push(std::vector<std::string> frames) {
  std::vector<WsAction> actions;
  for (auto& f : frames) actions.push_back(WsAction::text(std::move(f)));
  server_.broadcast(std::move(actions));
}
std::vector<OkxPrivateSim::Request> OkxPrivateSim::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}
std::size_t OkxPrivateSim::logins_accepted() const {
  std::lock_guard lock(state_->mutex);
  return state_->accepted;
}
std::size_t OkxPrivateSim::logins_refused() const {
  std::lock_guard lock(state_->mutex);
  return state_->refused;
}
bool OkxPrivateSim::wait_for_requests(std::size_t count) const {
  for (int i = 0; i < 500; ++i) {
    if (requests().size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace vantrell::test
