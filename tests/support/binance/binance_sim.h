#pragma once
// A Binance simulator on the loopback servers: spot and futures REST (every request recorded
// and its HMAC checked with a known secret), market streams with scripted frames, and the
// WebSocket API (order.place, order.cancel, openOrders.cancelAll, ping, the user-data
// subscription and its keep-alive), which can withhold replies or go silent.
//
//   test::BinanceRestSim rest;                       // TLS, "test-key"/"test-secret"
//   rest.script_server_time(now_ms + 2000);
//   ... point the connector's endpoint table at rest.base_url() ...
//   EXPECT_EQ(rest.check(rest.requests()[0]), test::SignatureCheck::Valid);
//
// Its headers carry no Asio; the JSON of frames is written by the helpers below.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/http_server.h"
#include "tests/support/ws_server.h"

namespace vantrell {
class JsonValue;
}

namespace vantrell::test {

inline constexpr std::string_view kSimApiKey = "sim-api-key";
inline constexpr std::string_view kSimApiSecret = "sim-api-secret";

// HMAC-SHA256 in lower-case hex, as Binance checks it: OpenSSL's HMAC called directly, so a
// fault in the signer under test cannot hide behind the same code.
std::string binance_signature(std::string_view secret, std::string_view text);

enum class SignatureCheck {
  Unsigned,      // no signature pair
  Valid,         // timestamp then signature last, HMAC over everything before it, key header
  NotLast,       // a signature that is not the last pair, or no timestamp right before it
  BadSignature,  // the HMAC does not match
  MissingKey,    // no or another X-MBX-APIKEY header
};
const char* to_string(SignatureCheck check);

// Value of a query pair (raw, still form-encoded), or none.
std::optional<std::string> query_value(std::string_view query, std::string_view key);
// The query's keys in order.
std::vector<std::string> query_keys(std::string_view query);

// Spot and futures REST on one server (TLS by default).
class BinanceRestSim {
 public:
  struct Options {
    bool tls = true;
    std::string api_key = std::string(kSimApiKey);
    std::string api_secret = std::string(kSimApiSecret);
    bool hedge_mode = false;  // the futures account's position mode
  };
  // Every request is checked before the script answers: a bad signature is refused with
  // -1022, a missing or foreign API key with -2015, and a request that breaks one of Binance's
  // documented rules (binance_sim_rules.h) with Binance's code and message.
  BinanceRestSim();
  explicit BinanceRestSim(Options options);

  // "https://localhost:<port>": both the spot and the futures host in tests.
  std::string base_url() const;
  ScriptedHttpServer& server() { return server_; }

  // Scripts a route (replaces nothing: routes are tried in order of adding).
  void script(std::string method, std::string path, CannedResponse response);
  void script_server_time(std::int64_t server_millis);
  // An error reply {"code":..,"msg":..} with the status.
  void script_error(std::string method, std::string path, unsigned status, std::int64_t code,
                    std::string msg);
  void script_depth(std::string path, std::string body);
  void script_listen_key(std::string key);
  // exchangeInfo of both markets listing these symbols as TRADING (base/quote split at the
  // quote asset given), with tick size and step size.
  void script_exchange_info(const std::vector<std::pair<std::string, std::string>>& symbols,
                            std::string_view tick_size = "0.01",
                            std::string_view step_size = "0.001");
  // Spot /api/v3/account balances and futures /fapi/v2/account (assets, no positions).
  void script_account(const std::vector<std::pair<std::string, std::string>>& free_balances);
  // Open orders of both markets (a JSON array).
  void script_open_orders(std::string body);
  // Order placement (POST) and cancel (DELETE) of /api/v3/order and /fapi/v1/order, each
  // answering an order record with the given id and status NEW / CANCELED.
  void script_orders(std::string_view symbol, std::uint64_t order_id);

  // Answers computed per request (a live order book, the current time) after the request
  // passed the exchange's checks; none lets the scripted routes answer.
  using LiveAnswer = std::function<std::optional<CannedResponse>(const RecordedRequest&)>;
  void set_live_answer(LiveAnswer answer);

  std::vector<RecordedRequest> requests() const { return server_.requests(); }
  SignatureCheck check(const RecordedRequest& request) const;
  const Options& options() const { return options_; }

 private:
  Options options_;
  std::shared_ptr<std::mutex> live_mutex_ = std::make_shared<std::mutex>();
  std::shared_ptr<LiveAnswer> live_ = std::make_shared<LiveAnswer>();
  ScriptedHttpServer server_;
};

// Market stream frames (Binance's own shapes).
std::string depth_update_json(std::string_view symbol, std::uint64_t first_id,
                              std::uint64_t final_id, std::optional<std::uint64_t> previous_final,
                              std::vector<std::pair<std::string, std::string>> bids,
                              std::vector<std::pair<std::string, std::string>> asks);
std::string depth_snapshot_json(std::uint64_t last_update_id,
                                std::vector<std::pair<std::string, std::string>> bids,
                                std::vector<std::pair<std::string, std::string>> asks);
std::string agg_trade_json(std::string_view symbol, std::string_view price, std::string_view qty,
                           std::int64_t time_ms, bool buyer_is_maker, std::uint64_t first_id,
                           std::uint64_t last_id);
std::string kline_json(std::string_view symbol, std::int64_t open_ms, std::int64_t close_ms,
                       std::string_view open, std::string_view high, std::string_view low,
                       std::string_view close, std::string_view volume, bool closed);
std::string book_ticker_json(std::string_view symbol, std::string_view bid,
                             std::string_view bid_qty, std::string_view ask,
                             std::string_view ask_qty);
std::string mark_price_json(std::string_view symbol, std::int64_t time_ms, std::string_view mark,
                            std::string_view index);

// A market stream endpoint: acknowledges SUBSCRIBE/UNSUBSCRIBE ({"result":null,"id":..}) and
// sends what the test pushes.
class BinanceStreamSim {
 public:
  explicit BinanceStreamSim(bool tls = false);
  std::string url(std::string_view path) const { return server_.url(path); }
  // "ws://127.0.0.1:<port>" (or wss://localhost:<port>) without a path.
  std::string base_url() const;
  ScriptedWsServer& server() { return server_; }
  // Frames on every open connection, in order.
  void push(std::vector<std::string> frames);
  // Depth frames in order, skipping the update at `gap_at` (a gap) when given, then sending
  // the updates at `replay` again (stale replays the book must ignore).
  void push_depth_sequence(const std::vector<std::string>& updates,
                           std::optional<std::size_t> gap_at = std::nullopt,
                           const std::vector<std::size_t>& replay = {});
  // The received subscription commands.
  std::vector<std::string> commands() const;

 private:
  ScriptedWsServer server_;
};

// The WebSocket API: checks every signed request with the secret and the rules of
// binance_sim_rules.h, and answers by method ("order.status" finds the orders it placed by
// their client id, else -2013).
class BinanceWsApiSim {
 public:
  struct Options {
    bool tls = false;
    std::string api_key = std::string(kSimApiKey);
    std::string api_secret = std::string(kSimApiSecret);
    bool hedge_mode = false;  // futures orders must name their position side
  };
  struct Request {
    std::string id;
    std::string method;
    std::string text;              // the frame as received
    bool signature_valid = false;  // HMAC over the sorted params matched
  };
  BinanceWsApiSim();
  explicit BinanceWsApiSim(Options options);

  std::string url(std::string_view path) const { return server_.url(path); }
  std::string base_url() const;
  ScriptedWsServer& server() { return server_; }

  // Replies to requests of this method are withheld (recorded and carried out - an order is
  // placed and "order.status" finds it - but never answered).
  void withhold(std::string method);
  // Requests of this method never reach the exchange: recorded, not carried out, not answered.
  void lose(std::string method);
  // No reply to anything (pings included) from now on.
  void go_silent(bool silent = true);
  // The next request of this method gets Binance's error object.
  void fail_next(std::string method, std::int64_t code, std::string msg);

  std::vector<Request> requests() const;
  // Waits until at least `count` requests (pings included) arrived.
  bool wait_for_requests(std::size_t count) const;

 private:
  struct State;
  std::vector<WsAction> answer(std::string_view text);
  // The exchange's answer to one request (the caller holds the state's lock).
  std::vector<WsAction> respond(const Request& request, const JsonValue* params,
                                bool has_signature);

  Options options_;
  std::shared_ptr<State> state_;
  ScriptedWsServer server_;
};

}  // namespace vantrell::test
