#pragma once
// A Bybit simulator on the loopback servers: v5 REST (every request recorded; signed requests
// checked with a known key and secret by its own HMAC; the documented parameter rules of
// bybit_sim_rules.h refused with Bybit's codes), and the three WebSocket endpoints: public
// (subscribe acknowledged, frames pushed by the test), private (login checked, then topics
// pushed) and trade (login checked, order.create / order.cancel answered, withheld or lost on
// request).
//
//   test::BybitRestSim rest;                                  // TLS
//   rest.script_result("GET", "/v5/market/tickers", R"({"list":[...]})");
//   rest.script_pages("GET", "/v5/order/realtime", {"[..]", "[..]"});   // cursor-chained
//   EXPECT_EQ(rest.check(rest.requests()[0]), test::BybitSignCheck::Valid);
//
// Its headers carry no Asio.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/http_server.h"
#include "tests/support/ws_server.h"

namespace vantrell::test {

inline constexpr std::string_view kBybitKey = "bybit-sim-key";
inline constexpr std::string_view kBybitSecret = "bybit-sim-secret";

// HMAC-SHA256 in lower-case hex through OpenSSL's HMAC directly.
std::string bybit_hmac(std::string_view secret, std::string_view text);

enum class BybitSignCheck {
  Unsigned,      // no X-BAPI- header at all
  Valid,         // key, timestamp within the window, receive window, signature all right
  UnknownKey,    // another key
  Expired,       // timestamp outside [server - recv_window, server + 1000)
  BadSignature,  // the HMAC does not match
  Incomplete,    // some X-BAPI- headers missing
};
const char* to_string(BybitSignCheck check);

// An envelope {"retCode":..,"retMsg":..,"result":..,"time":..}.
std::string bybit_envelope(std::int64_t code, std::string_view msg, std::string_view result);

class BybitRestSim {
 public:
  struct Options {
    bool tls = true;
    std::string api_key = std::string(kBybitKey);
    std::string api_secret = std::string(kBybitSecret);
    // The server's clock minus the local one.
    std::int64_t clock_offset_ms = 0;
  };
  BybitRestSim();
  explicit BybitRestSim(Options options);

  // "https://localhost:<port>".
  std::string base_url() const;
  ScriptedHttpServer& server() { return server_; }

  using Handler = std::function<CannedResponse(const RecordedRequest&)>;
  // The answer to every request of this method and path (replaces an earlier one).
  void handle(std::string method, std::string path, Handler handler);
  // retCode 0 with this result.
  void script_result(std::string method, std::string path, std::string result_json);
  // An error envelope (HTTP 200, as Bybit answers).
  void script_error(std::string method, std::string path, std::int64_t code, std::string msg);
  // Pages of `list` texts chained by cursor: the first request (no cursor) gets page 0 with
  // nextPageCursor "p1", "cursor=p1" gets page 1, ...; the last page names no cursor, or
  // "p<n>" again forever when `endless`.
  void script_pages(std::string method, std::string path, std::vector<std::string> lists,
                    bool endless = false);
  void script_server_time(std::int64_t nanos);

  std::vector<RecordedRequest> requests() const { return server_.requests(); }
  // Requests to one path, in order.
  std::vector<RecordedRequest> requests_to(std::string_view path) const;
  BybitSignCheck check(const RecordedRequest& request) const;
  const Options& options() const { return options_; }
  std::int64_t server_now_ms() const;

 private:
  Options options_;
  mutable std::mutex mutex_;
  std::map<std::string, Handler> handlers_;  // "METHOD path"
  ScriptedHttpServer server_;
};

// Public stream frames in Bybit's shapes.
std::string bybit_depth_json(std::string_view symbol, bool snapshot, std::uint64_t update_id,
                             const std::vector<std::pair<std::string, std::string>>& bids,
                             const std::vector<std::pair<std::string, std::string>>& asks);
std::string bybit_trade_json(std::string_view symbol, std::string_view side,
                             std::string_view price, std::string_view qty, std::int64_t time_ms);
std::string bybit_kline_json(std::string_view topic, std::int64_t start_ms, std::int64_t end_ms,
                             std::string_view open, std::string_view high, std::string_view low,
                             std::string_view close, std::string_view volume, bool confirm);
std::string bybit_ticker_json(std::string_view symbol, std::string_view bid,
                              std::string_view bid_qty, std::string_view ask,
                              std::string_view ask_qty, std::string_view last);
// A private message {"topic":..,"data":[..]}.
std::string bybit_private_json(std::string_view topic, std::string_view data_array);

// One WebSocket endpoint of Bybit.
class BybitWsSim {
 public:
  enum class Kind { Public, Private, Trade };
  struct Options {
    Kind kind = Kind::Public;
    bool tls = false;
    std::string api_key = std::string(kBybitKey);
    std::string api_secret = std::string(kBybitSecret);
    // Topics whose subscription is refused (success false).
    std::vector<std::string> refused_topics;
  };
  struct Request {
    std::string op;
    std::string req_id;
    std::string text;
  };
  explicit BybitWsSim(Options options);

  std::string url(std::string_view path) const { return server_.url(path); }
  ScriptedWsServer& server() { return server_; }
  void push(std::vector<std::string> frames);
  // Trade endpoint: replies to this op are withheld (the order is still placed); lost
  // requests are neither carried out nor answered.
  void withhold(std::string op);
  void lose(std::string op);
  // The next request of this op is refused with Bybit's code and message.
  void fail_next(std::string op, std::int64_t code, std::string msg);
  // No answer to anything, pings included.
  void go_silent(bool silent = true);

  std::vector<Request> requests() const;
  // The requests of one op, in order (pings come at any time between the others).
  std::vector<Request> requests_of(std::string_view op) const;
  bool wait_for_requests(std::string_view op, std::size_t count) const;
  // Logins that the endpoint accepted.
  std::size_t logins() const;

 private:
  struct State;
  std::vector<WsAction> answer(std::string_view text);
  Options options_;
  std::shared_ptr<State> state_;
  ScriptedWsServer server_;
};

}  // namespace vantrell::test
