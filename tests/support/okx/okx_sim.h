#pragma once
// An OKX simulator on the loopback servers: REST v5 (every request recorded; signed requests
// checked with the known key, passphrase and secret, and refused with OKX's codes when the
// signature, key, passphrase or timestamp is wrong or a parameter breaks OKX's documented
// rules), the public WebSocket (subscription acknowledgements, scripted pushes, "pong") and the
// private WebSocket (login checked the same way, subscriptions, "order"/"cancel-order" answered
// by request id, which it can withhold, refuse or lose).
//
// Every signature is computed here with OpenSSL directly, never with the signer under test.
// Its headers carry no Asio.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/exchange_rules.h"
#include "tests/support/http_server.h"
#include "tests/support/ws_server.h"

namespace vantrell::test {

inline constexpr std::string_view kOkxSimApiKey = "okx-sim-key";
inline constexpr std::string_view kOkxSimSecret = "okx-sim-secret";
inline constexpr std::string_view kOkxSimPassphrase = "okx-sim-passphrase";

// Base64 of HMAC-SHA256(secret, text), as OKX checks it.
std::string okx_sim_signature(std::string_view secret, std::string_view text);
// {"code":..,"msg":..,"data":<data_json>}.
std::string okx_envelope(std::string_view data_json, std::string_view code = "0",
                         std::string_view msg = "");

enum class OkxSignatureCheck {
  Unsigned,       // no ok-access-* header
  Valid,          // key, passphrase, timestamp and signature all right
  MissingKey,     // no or another ok-access-key (50111)
  BadPassphrase,  // another passphrase (50105)
  BadTimestamp,   // not "YYYY-MM-DDTHH:MM:SS.mmmZ" (50112)
  Expired,        // more than 30 s away from the simulator's clock (50102)
  BadSignature,   // the HMAC does not match (50113)
};
const char* to_string(OkxSignatureCheck check);

// What OKX refuses of the requests the connector sends (51000 "Parameter {param} error",
// 50014 "Parameter {param} can not be empty.").
std::vector<ExchangeRule> okx_rest_rules();

class OkxRestSim {
 public:
  struct Options {
    bool tls = true;
    std::string api_key = std::string(kOkxSimApiKey);
    std::string api_secret = std::string(kOkxSimSecret);
    std::string passphrase = std::string(kOkxSimPassphrase);
  };
  OkxRestSim();
  explicit OkxRestSim(Options options);

  // "https://localhost:<port>": both the trading and the market-data host in tests.
  std::string base_url() const;
  ScriptedHttpServer& server() { return server_; }

  void script(std::string method, std::string path, CannedResponse response);
  // An envelope with code "0" and this data.
  void script_data(std::string method, std::string path, std::string data_json);
  void script_error(std::string method, std::string path, unsigned status, std::string code,
                    std::string msg);
  void script_server_time(std::int64_t server_millis);

  std::vector<RecordedRequest> requests() const { return server_.requests(); }
  OkxSignatureCheck check(const RecordedRequest& request) const;

 private:
  Options options_;
  ScriptedHttpServer server_;
};

// ---- public frames ----
using OkxLevels = std::vector<std::pair<std::string, std::string>>;
// OKX's book checksum: CRC-32 of the first 25 bids and asks interleaved
// ("bid px:bid sz:ask px:ask sz:..."), as a signed 32-bit number.
std::int32_t okx_sim_book_checksum(const OkxLevels& bids, const OkxLevels& asks);
// A "books" push ("snapshot" or "update") with its sequence ids; `checksum` is the book's after
// the push (the caller keeps the whole book).
std::string okx_book_frame(std::string_view inst_id, std::string_view action, const OkxLevels& bids,
                           const OkxLevels& asks, std::int64_t seq_id, std::int64_t prev_seq_id,
                           std::int32_t checksum, std::string_view channel = "books");
struct OkxSimTrade {
  std::string trade_id;
  std::string side;
  std::string px;
  std::string sz;
  std::int64_t ts = 0;
};
std::string okx_trades_frame(std::string_view inst_id, const std::vector<OkxSimTrade>& trades);
std::string okx_candle_frame(std::string_view inst_id, std::string_view bar,
                             const std::vector<std::vector<std::string>>& rows);
// The REST book reply element.
std::string okx_rest_book_json(const OkxLevels& bids, const OkxLevels& asks, std::int64_t ts);

// A book kept by the simulator, so a test can push updates and their right checksums.
class OkxSimBook {
 public:
  void apply(const OkxLevels& bids, const OkxLevels& asks);  // size "0" removes
  OkxLevels bids() const;                                    // best first
  OkxLevels asks() const;
  std::int32_t checksum() const { return okx_sim_book_checksum(bids(), asks()); }

 private:
  std::vector<std::pair<std::string, std::string>> bids_;
  std::vector<std::pair<std::string, std::string>> asks_;
};

// The public endpoint: acknowledges subscriptions, answers "ping" with "pong", pushes frames.
class OkxPublicSim {
 public:
  explicit OkxPublicSim(bool tls = false);
  std::string url(std::string_view path = "/ws/v5/public") const { return server_.url(path); }
  ScriptedWsServer& server() { return server_; }
  void push(std::vector<std::string> frames);
  // Subscribe and unsubscribe frames received.
  std::vector<std::string> commands() const;
  // Refuse subscriptions with an "error" event from now on.
  void refuse_subscriptions(std::string code, std::string msg);

 private:
  struct State;
  std::shared_ptr<State> state_;
  ScriptedWsServer server_;
};

// The private (and business) endpoint.
class OkxPrivateSim {
 public:
  struct Options {
    bool tls = false;
    std::string api_key = std::string(kOkxSimApiKey);
    std::string api_secret = std::string(kOkxSimSecret);
    std::string passphrase = std::string(kOkxSimPassphrase);
  };
  struct Request {
    std::string id;
    std::string op;
    std::string text;
  };
  OkxPrivateSim();
  explicit OkxPrivateSim(Options options);

  std::string url(std::string_view path = "/ws/v5/private") const { return server_.url(path); }
  ScriptedWsServer& server() { return server_; }

  // Replies to this op are withheld (the order is still placed).
  void withhold(std::string op);
  // Answers of these ops reach the client in reverse order of their requests (pairs).
  void reorder(std::string op);
  // The next request of this op is refused with this sCode and sMsg.
  void fail_next(std::string op, std::string s_code, std::string s_msg);
  // Logins get no answer at all.
  void silent_login(bool silent = true);
  void push(std::vector<std::string> frames);

  std::vector<Request> requests() const;
  // Logins accepted and refused so far.
  std::size_t logins_accepted() const;
  std::size_t logins_refused() const;
  bool wait_for_requests(std::size_t count) const;

 private:
  struct State;
  std::vector<WsAction> answer(std::string_view text);
  Options options_;
  std::shared_ptr<State> state_;
  ScriptedWsServer server_;
};

}  // namespace vantrell::test
