#pragma once
// An OKX account's "User data" stream and the translation of OKX's account records into the
// account record. Per connection:
//
//   1. two logged-in sockets: the private one (orders, positions, balances) and the business
//      one (algo orders); the private one's command link is published for the order road;
//   2. the REST snapshot: balance, positions (swaps), open orders, pending algo orders of every
//      kind and the latest fills; a failed part fails the connection (the runner retries), so
//      the record shown is never partly empty;
//   3. the complete record is published and merged into the account's books; then every record
//      of every push is applied under the slot's lock;
//   4. when the connection ends the link is withdrawn, the account's orders leave its books
//      and the slot turns stale; the next connection publishes a fresh record.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/async/async.h"
#include "core/account/registry.h"
#include "core/exchanges/common/account_state.h"
#include "core/exchanges/okx_api/symbols.h"
#include "core/stream/env.h"
#include "core/stream/runner.h"
#include "core/stream/start.h"
#include "exchanges/okx/records/account.h"
#include "exchanges/okx/rest/http_client.h"
#include "exchanges/okx/ws/private.h"

namespace vantrell::core::exchanges::okx_api {

namespace okx = ::vantrell::exchanges::okx;
using SharedAuth = std::shared_ptr<const okx::OkxAuth>;

// The command link of the account's live private connection, or none.
class LinkCell {
 public:
  void set(std::optional<okx::OkxPrivateLink> link) {
    std::lock_guard lock(mutex_);
    link_ = std::move(link);
  }
  std::optional<okx::OkxPrivateLink> get() const {
    std::lock_guard lock(mutex_);
    return link_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<okx::OkxPrivateLink> link_;
};

// Contract values by symbol text (swaps); 1 for anything else.
using ContractValues = std::shared_ptr<const std::map<std::string, Decimal, std::less<>>>;
Decimal contract_value(const ContractValues& values, std::string_view symbol);

// ---- record translation ----
std::string symbol_of(std::string_view inst_id, MarketType market);
std::optional<DateTime> ms_time(std::string_view ms);
// An open order's status and record (sizes in base units).
std::pair<common::OrderEventStatus, account::AccountOrder> order_of(
    const okx::records::OrderRecord& record, MarketType market, const ContractValues& values);
// The latest fill an "orders" push carries, if it carries one. OKX counts a charged fee as
// negative and a rebate as positive; the account record counts a cost as positive.
std::optional<account::AccountFill> fill_of_push(const okx::records::OrderRecord& record,
                                                 MarketType market, const ContractValues& values);
std::optional<account::AccountFill> fill_of_trade(const okx::records::AccountTrade& trade,
                                                  MarketType market, const ContractValues& values);
account::Position position_of(const okx::records::PositionRecord& record, MarketType market,
                              const ContractValues& values);
account::Balance balance_of(const okx::records::BalanceDetail& detail);
// The orders an algo order shows as: one, or for an OCO its two legs "<algoId>:tp" and
// "<algoId>:sl". Ended algo orders show as none.
std::vector<account::AccountOrder> orders_of_algo(const okx::records::AlgoOrderEvent& algo,
                                                  MarketType market, const ContractValues& values);
// Whether an order id of the record is an algo order's (its leg ids included).
bool is_algo_state_live(std::string_view state);

struct UserDataContext {
  MarketType market = MarketType::Spot;
  SharedAuth auth;
  std::string api_key;
  account::RegistryHandle registry;
  ContractValues contract_values;
  std::shared_ptr<LinkCell> link;
  std::shared_ptr<const std::atomic<bool>> stopped;
  // The algo ids the stream has seen, so that a push of an ended one removes its legs.
  std::chrono::steady_clock::duration login_timeout = okx::kLoginTimeout;
};

// OKX answers the "ping" every 25 s: a connection silent for 60 s is lost.
inline constexpr std::chrono::seconds kUserDataIdleLimit{60};

// Step 2: the complete record, or the first failed part's error.
Awaitable<ApiResult<common::AccountSnapshot>> load_initial_account(const UserDataContext& context);
Awaitable<stream::ConnectionResult> run_user_data_connection(
    common::UserDataControl control, UserDataContext context,
    stream::StreamEnv env = stream::StreamEnv::system());
stream::StreamHandle<std::optional<common::AccountSnapshot>> start_user_data_stream(
    common::UserDataControl control, UserDataContext context);

}  // namespace vantrell::core::exchanges::okx_api
