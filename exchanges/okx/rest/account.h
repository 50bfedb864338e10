#pragma once
// OKX signed REST calls (trading host): balances, positions, fills and their history, open
// orders, algo orders (list, place, cancel), leverage and bills.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exchanges/okx/records/account.h"
#include "exchanges/okx/rest/http_client.h"
#include "exchanges/okx/rest/market.h"

namespace vantrell::exchanges::okx {

OkxResult<records::AccountBalance> fetch_balance(const OkxAuth& auth);
OkxResult<std::vector<records::PositionRecord>> fetch_positions(const OkxAuth& auth,
                                                                OkxInstType type);
// The latest fills (3 days), newest first; at most 100.
OkxResult<std::vector<records::AccountTrade>> fetch_fills(const OkxAuth& auth, OkxInstType type,
                                                          std::optional<std::string> inst_id,
                                                          std::optional<std::uint32_t> limit);
// One page of fills of the last 3 months, newest first: `after` asks for fills older than that
// bill id; `begin`/`end` bound the fill time (milliseconds).
OkxResult<std::vector<records::AccountTrade>> fetch_fills_history(
    const OkxAuth& auth, OkxInstType type, std::optional<std::string> after,
    std::optional<std::int64_t> begin, std::optional<std::int64_t> end);
OkxResult<std::vector<records::OrderRecord>> fetch_pending_orders(
    const OkxAuth& auth, OkxInstType type, std::optional<std::string> inst_id);
// One page (100) of pending algo orders of one kind ("conditional", "oco", "trigger",
// "move_order_stop"); `after` asks for orders older than that algo id.
OkxResult<std::vector<records::AlgoOrderEvent>> fetch_pending_algos(
    const OkxAuth& auth, OkxInstType type, std::string ord_type, std::optional<std::string> after);
// Every page of pending algo orders of one kind.
OkxResult<std::vector<records::AlgoOrderEvent>> fetch_all_pending_algos(const OkxAuth& auth,
                                                                        OkxInstType type,
                                                                        std::string ord_type);

// Places one algo order; an item whose sCode is not "0" is Okx {sCode, sMsg}.
OkxResult<records::AlgoOrderAck> place_algo_order(const OkxAuth& auth,
                                                  const records::AlgoOrderRequest& request);
// Cancels algo orders; every item is answered with its own result, failures included (OKX's
// envelope code "1"/"2" for a partial failure is not an error of the call).
OkxResult<std::vector<records::AlgoOrderAck>> cancel_algos(
    const OkxAuth& auth, const std::vector<records::CancelAlgoItem>& items);
// Whether every item of a cancel answer succeeded; else the first failure as Okx.
std::expected<void, OkxError> all_acknowledged(const std::vector<records::AlgoOrderAck>& acks,
                                               std::size_t expected_count);

OkxResult<records::LeverageInfo> set_leverage(const OkxAuth& auth,
                                              const records::SetLeverageRequest& request);
OkxResult<std::vector<records::LeverageInfo>> fetch_leverage_info(const OkxAuth& auth,
                                                                  std::string inst_id,
                                                                  std::string mgn_mode);

// One page (100) of bills of a type ("8": funding fee), newest first, older than `after`.
OkxResult<std::vector<records::BillEntry>> fetch_bills(const OkxAuth& auth, OkxInstType type,
                                                       std::string bill_type,
                                                       std::optional<std::string> after,
                                                       std::optional<std::int64_t> begin);

}  // namespace vantrell::exchanges::okx
