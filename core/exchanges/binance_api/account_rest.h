#pragma once
// The signed account reads of both Binance markets (exchanges/binance/rest/account.h) and the
// records they become:
//
//   spot     account snapshot        balances (free + locked non-zero), no positions
//            own fills               the fills of one symbol, in a window or the latest
//   futures  account snapshot        balances (wallet balance non-zero) and positions
//            own fills, funding income
//
// and the open algo orders (algo_orders.h) in the account record's form
//
// and the history walks over them: fills one day per request, funding seven days per request,
// newest window first, each window paged while it comes back full. Nothing here logs a key, a
// signed query or a reply body; errors carry the connector's error (bodies cut for logs).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/async.h"
#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "core/account/snapshot.h"
#include "core/exchanges/api/pending.h"
#include "core/exchanges/api/types.h"
#include "core/exchanges/binance_api/algo_orders.h"
#include "exchanges/binance/records/account.h"
#include "exchanges/binance/records/time_codec.h"

namespace vantrell::exchanges::binance {
struct BinanceAuth;
}

namespace vantrell::core::exchanges::binance_api {

// ---- the account pair -----------------------------------------------------------------------

// Balances by asset and positions by symbol, as the initial load of a user-data stream takes
// them.
struct AccountPair {
  std::map<std::string, account::Balance> balances;
  std::map<account::PositionKey, account::Position> positions;
};

// Binance's position side text: "LONG", "SHORT"; "BOTH" or anything else is one-way.
account::PositionSide position_side(std::string_view text);

// A decimal without trailing fraction zeros; a zero as plain 0.
Decimal normalized_amount(const Decimal& value);

AccountPair spot_account_pair(
    const ::vantrell::exchanges::binance::records::SpotAccountInformation& info);
AccountPair futures_account_pair(
    const ::vantrell::exchanges::binance::records::AccountInformation& info);
account::AccountFill spot_fill(
    const ::vantrell::exchanges::binance::records::SpotAccountTrade& trade);
account::AccountFill futures_fill(
    const ::vantrell::exchanges::binance::records::AccountTrade& trade);

// Open orders and open algo orders in the account record's form.
account::AccountOrder open_order_to_account_order(
    const ::vantrell::exchanges::binance::records::AccountOrder& order);
account::AccountOrder algo_order_to_account_order(const AlgoOrderResponse& order, DateTime now);
// Before an algo order with an application client id goes in: drops the symbol's other orders
// that carry the same client id under another order id.
void prune_duplicate_client_ids(std::map<std::string, account::AccountOrder>& orders,
                                const account::AccountOrder& incoming);
// Open algo orders worth showing: "NEW" and "TRIGGERING".
bool algo_order_is_open(const AlgoOrderResponse& order);
// The price a trailing algo order trails from: its trigger price undone by its callback rate
// (trigger / (1 - rate%) for a Sell, trigger / (1 + rate%) for a Buy). None without a
// positive trigger price or when the factor is not positive.
std::optional<Decimal> trailing_reference_price(account::Side side, const Decimal& callback_rate,
                                                const Decimal& trigger_price);

// ---- requests -------------------------------------------------------------------------------

using SharedAuth = std::shared_ptr<const ::vantrell::exchanges::binance::BinanceAuth>;

Awaitable<ApiResult<AccountPair>> fetch_spot_account_info(SharedAuth auth);
Awaitable<ApiResult<AccountPair>> fetch_futures_account_info(SharedAuth auth);
// symbol, startTime, endTime (both inclusive), limit 1000.
Awaitable<ApiResult<std::vector<account::AccountFill>>> fetch_spot_my_trades(SharedAuth auth,
                                                                             std::string symbol,
                                                                             std::int64_t start_ms,
                                                                             std::int64_t end_ms);
// The account's most recent fills of one symbol, without a window: symbol, limit 1000.
Awaitable<ApiResult<std::vector<account::AccountFill>>> fetch_spot_recent_trades(
    SharedAuth auth, std::string symbol);
Awaitable<ApiResult<std::vector<account::AccountFill>>> fetch_futures_user_trades(
    SharedAuth auth, std::string symbol, std::int64_t start_ms, std::int64_t end_ms);
// The recent futures fills of one symbol, without a window (the user-data stream's initial
// load asks this for each symbol of interest: Binance answers fills only per symbol).
Awaitable<ApiResult<std::vector<account::AccountFill>>> fetch_initial_futures_trades(
    SharedAuth auth, std::string symbol);
// incomeType FUNDING_FEE, startTime, endTime, limit 1000: the funding payments, in reply order.
Awaitable<ApiResult<std::vector<FundingPayment>>> fetch_income_window(SharedAuth auth,
                                                                      std::int64_t start_ms,
                                                                      std::int64_t end_ms);

// ---- history walks --------------------------------------------------------------------------

inline constexpr std::int64_t kTradeHistoryWindowMs = 86'400'000;     // one day
inline constexpr std::int64_t kFundingHistoryWindowMs = 604'800'000;  // seven days
// The longest window the futures fills request takes.
inline constexpr std::int64_t kFuturesTradesMaxWindowMs = 604'800'000;  // seven days
inline constexpr std::size_t kHistoryPageLimit = 1000;

// The windows [start, end] walks: newest first, each [max(e - length, start), e], the next
// ending one millisecond before the previous one began. None when end <= start.
std::vector<std::pair<std::int64_t, std::int64_t>> history_windows(std::int64_t start,
                                                                   std::int64_t end,
                                                                   std::int64_t length);

// What a walk gives: what it gathered and the text of each failed window.
template <class T>
struct HistoryWalk {
  std::vector<T> items;
  std::vector<std::string> failures;
};

// The market's fills of each symbol over [start_ms, end_ms]. A window that comes back full is
// asked again from its newest fill on (the fills of that millisecond already taken are not
// repeated). A failed window is logged ("Binance history window failed") and listed.
Awaitable<HistoryWalk<account::AccountFill>> walk_trade_history(MarketType market, SharedAuth auth,
                                                                std::vector<std::string> symbols,
                                                                std::int64_t start_ms,
                                                                std::int64_t end_ms);
// Funding payments over [start_ms, end_ms], paged like the fills ("Binance funding window
// failed").
Awaitable<HistoryWalk<FundingPayment>> walk_funding_history(SharedAuth auth, std::int64_t start_ms,
                                                            std::int64_t end_ms);

}  // namespace vantrell::core::exchanges::binance_api
