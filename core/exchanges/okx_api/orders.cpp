// OkxApi's order road: placement (regular orders over the private connection, conditional
// orders as algo orders), cancels, cancel-all, reversal, leverage and the account histories.
#include <fmt/format.h>

#include "base/async/runtime.h"
#include "base/log/log.h"
#include "core/exchanges/api/pending_async.h"
#include "core/exchanges/okx_api/adapter.h"
#include "core/exchanges/okx_api/conditional.h"
#include "core/exchanges/okx_api/market_data.h"
#include "core/exchanges/okx_api/order_params.h"
#include "core/trading/place_order.h"
#include "exchanges/okx/rest/account.h"
#include "exchanges/okx/ws/private.h"

namespace vantrell::core::exchanges::okx_api {

namespace records = ::vantrell::exchanges::okx::records;

namespace {

constexpr std::string_view kLogTarget = "vantrell_core::exchanges::okx_api";

okx::OkxInstType inst_type_of(MarketType market) {
  return market == MarketType::Spot ? okx::OkxInstType::Spot : okx::OkxInstType::Swap;
}

// The answer of a regular placement.
common::PlacementOutcome placement_outcome(
    const std::expected<records::TradeResponseItem, okx::OkxError>& answer) {
  if (answer) return common::placement::Accepted{answer->ord_id, std::nullopt};
  if (okx::is_reply_timeout(answer.error())) return common::placement::Unknown{};
  const std::string text = answer.error().to_string();
  if (text.ends_with("response channel dropped")) return common::placement::Unknown{};
  return common::placement::Rejected{"OKX place_order: " + text};
}

// OKX's answer to a cancel of an order it does not have (filled, cancelled or unknown).
bool is_not_found(const okx::OkxError& error) {
  const auto* e = error.get_if<okx::okx_error::Okx>();
  return e && (e->code == "51400" || e->code == "51401" || e->code == "51402" ||
               e->code == "51603");
}

Awaitable<void> place_regular(std::shared_ptr<common::UnconfirmedOrders> orders,
                              std::optional<okx::OkxPrivateLink> link, std::string symbol,
                              std::string local_id, records::WsOrderRequest request) {
  if (!link) {
    orders->settle(symbol, local_id, common::placement::NotSent{std::string(kConnectionNotReady)});
    co_return;
  }
  auto placing = okx::ws_place_order(std::move(*link), std::move(request));
  auto answer = co_await std::move(placing);
  orders->settle(symbol, local_id, placement_outcome(answer));
}

}  // namespace

void OkxApi::place_order(std::string_view api_key, trading::PlaceOrder order) {
  const std::string symbol = okx_symbol_name(order.pair);
  if (auto valid = trading::validate_order_request(order); !valid) {
    report(api_key, symbol, valid.error().to_string());
    return;
  }
  auto session = find_session(api_key);
  if (!session) {
    report(api_key, symbol, std::string(kConnectionNotReady));
    return;
  }
  auto found = find_symbol(symbol);
  if (!found) {
    report(api_key, symbol, "OKX: symbol not found: " + symbol);
    return;
  }
  OrderInstrument instrument{*found, okx_inst_id(order.pair, market_), contract_spec(symbol),
                             inst_id_code(symbol)};
  auto prepared = prepare_order(market_, instrument, order);
  if (!prepared) {
    report(api_key, symbol, prepared.error());
    return;
  }
  if (!Runtime::current()) {
    report(api_key, symbol, std::string(kConnectionNotReady));
    return;
  }
  if (prepared->algo) {
    // Conditional orders replace the older ones of their kind (conditional.h).
    ConditionalContext context{market_, session->auth, session->api_key, registry_,
                               session->orders, std::move(instrument)};
    spawn(run_conditional_placement(std::move(context), std::move(order))).detach();
    return;
  }
  // The record shows what is sent: the rounded price and quantity.
  const std::string local_id = session->orders->begin(prepared->shown).to_string();
  spawn(place_regular(session->orders, session->link->get(), symbol, local_id,
                      std::move(*prepared->regular)))
      .detach();
}

void OkxApi::reverse_position(std::string_view api_key, ReversePosition request) {
  auto session = find_session(api_key);
  if (!session) {
    report(api_key, request.symbol, std::string(kConnectionNotReady));
    return;
  }
  auto found = find_symbol(request.symbol);
  if (!found || !Runtime::current()) {
    report(api_key, request.symbol, "OKX: symbol not found: " + request.symbol);
    return;
  }
  trading::PlaceOrder close;
  close.pair = request.pair;
  close.qty = request.close_qty;
  close.side = request.close_side;
  close.order_type = OrderType::Market;
  close.market_type = market_;
  close.reduce_only = market_ != MarketType::Spot;
  trading::PlaceOrder open = close;
  open.qty = request.open_qty;
  open.reduce_only = false;
  OrderInstrument instrument{*found, okx_inst_id(request.pair, market_),
                             contract_spec(request.symbol), inst_id_code(request.symbol)};
  auto close_prepared = prepare_order(market_, instrument, close);
  auto open_prepared = prepare_order(market_, instrument, open);
  if (!close_prepared || !open_prepared) {
    report(api_key, request.symbol,
           !close_prepared ? close_prepared.error() : open_prepared.error());
    return;
  }
  // The opening leg goes only once the closing one is accepted.
  auto body = [](std::shared_ptr<common::UnconfirmedOrders> orders, std::shared_ptr<LinkCell> link,
                 std::string symbol, PreparedOrder close, PreparedOrder open) -> Awaitable<void> {
    const std::string close_id = orders->begin(close.shown).to_string();
    auto close_link = link->get();
    if (!close_link) {
      orders->settle(symbol, close_id, common::placement::NotSent{std::string(kConnectionNotReady)});
      co_return;
    }
    auto closing = okx::ws_place_order(*close_link, std::move(*close.regular));
    auto closed = co_await std::move(closing);
    auto outcome = placement_outcome(closed);
    orders->settle(symbol, close_id, outcome);
    if (!std::holds_alternative<common::placement::Accepted>(outcome)) {
      orders->report(symbol, "OKX: позиция не развёрнута — закрывающий ордер не подтверждён");
      co_return;
    }
    const std::string open_id = orders->begin(open.shown).to_string();
    auto opening = place_regular(orders, link->get(), symbol, open_id, std::move(*open.regular));
    co_await std::move(opening);
  };
  spawn(body(session->orders, session->link, request.symbol, std::move(*close_prepared),
             std::move(*open_prepared)))
      .detach();
}

namespace {

struct CancelJob {
  std::string symbol;
  std::string inst_id;
  std::int64_t inst_id_code = 0;
  std::string ping_id;
  std::vector<std::string> regular;
  std::vector<std::string> algo;  // the ids as shown (leg ids included)
};

// OKX's algo id of a shown id ("<algoId>:tp" -> "<algoId>").
std::string base_order_id(std::string_view id) {
  return std::string(id.substr(0, id.find(':')));
}

Awaitable<void> run_cancels(std::shared_ptr<common::UnconfirmedOrders> orders,
                            std::shared_ptr<LinkCell> link, SharedAuth auth, CancelJob job) {
  for (const std::string& id : job.regular) {
    const std::string request_id = Uuid::new_v4().to_simple();
    orders->track_cancel(request_id, job.symbol, id, job.ping_id);
    auto current = link->get();
    if (!current) {
      orders->settle_cancel(request_id, account::CancelAnswer::Failed, kConnectionNotReady);
      continue;
    }
    records::WsCancelRequest request;
    request.inst_id = job.inst_id;
    request.ord_id = id;
    if (job.inst_id_code != 0) request.inst_id_code = std::to_string(job.inst_id_code);
    auto cancelling = okx::ws_cancel_order(*current, std::move(request));
    auto answer = co_await std::move(cancelling);
    if (answer) {
      orders->settle_cancel(request_id, account::CancelAnswer::Cancelled);
    } else if (is_not_found(answer.error())) {
      orders->settle_cancel(request_id, account::CancelAnswer::NotFound);
    } else {
      orders->settle_cancel(request_id, account::CancelAnswer::Failed,
                            "OKX cancel_order: " + answer.error().to_string());
    }
  }
  if (job.algo.empty()) co_return;
  // One cancel per algo order (both legs of an OCO go with their algo id).
  std::vector<records::CancelAlgoItem> items;
  std::map<std::string, std::vector<std::string>> shown_by_algo;
  for (const std::string& id : job.algo) {
    std::string base = base_order_id(id);
    if (!shown_by_algo.contains(base)) items.push_back({base, job.inst_id});
    shown_by_algo[base].push_back(id);
  }
  std::map<std::string, std::string> request_of;
  for (const auto& [base, shown] : shown_by_algo) {
    for (const auto& id : shown) {
      std::string request_id = Uuid::new_v4().to_simple();
      orders->track_cancel(request_id, job.symbol, id, job.ping_id);
      request_of.emplace(id, std::move(request_id));
    }
  }
  auto cancelling = okx::cancel_algos(*auth, items);
  auto acks = co_await std::move(cancelling);
  for (const auto& [base, shown] : shown_by_algo) {
    account::CancelAnswer answer = account::CancelAnswer::Failed;
    std::string text;
    if (!acks) {
      text = "OKX cancel_algos: " + acks.error().to_string();
    } else {
      text = "OKX cancel_algos: no answer for " + base;
      for (const auto& ack : *acks) {
        if (ack.algo_id != base) continue;
        if (ack.s_code == "0") {
          answer = account::CancelAnswer::Cancelled;
        } else {
          text = "OKX cancel_algos: OKX error " + ack.s_code + ": " + ack.s_msg;
          if (ack.s_code == "51400" || ack.s_code == "51401") answer = account::CancelAnswer::NotFound;
        }
      }
    }
    for (const auto& id : shown) orders->settle_cancel(request_of[id], answer, text);
  }
}

}  // namespace

void OkxApi::cancel_orders(std::string_view api_key, OrderContext context,
                           std::vector<std::string> order_ids) {
  auto session = find_session(api_key);
  if (!session) {
    report(api_key, context.symbol, std::string(kConnectionNotReady));
    return;
  }
  if (order_ids.empty()) return;
  // Which ids are algo orders: leg ids, and ids of conditional orders in the account record.
  std::set<std::string> algo_ids;
  {
    auto slot = session->user_data.slot->lock();
    if (slot.value()) {
      const auto& state = *slot.value();
      if (auto it = state.orders.find(context.symbol); it != state.orders.end()) {
        for (const auto& [id, o] : it->second) {
          if (o.order_type != OrderType::Limit && o.order_type != OrderType::Market) {
            algo_ids.insert(id);
          }
        }
      }
    }
  }
  CancelJob job;
  job.symbol = context.symbol;
  job.inst_id = okx_inst_id(context.pair, market_);
  job.inst_id_code = inst_id_code(context.symbol);
  for (auto& id : order_ids) {
    if (id.find(':') != std::string::npos || algo_ids.contains(id)) {
      job.algo.push_back(std::move(id));
    } else {
      job.regular.push_back(std::move(id));
    }
  }
  std::vector<std::string> all = job.regular;
  all.insert(all.end(), job.algo.begin(), job.algo.end());
  job.ping_id = session->orders->begin_cancels(context.symbol, all);
  if (!Runtime::current()) {
    for (const auto& id : all) {
      session->orders->cancel_not_sent(context.symbol, id, std::string(kConnectionNotReady));
    }
    return;
  }
  spawn(run_cancels(session->orders, session->link, session->auth, std::move(job))).detach();
}

Pending<void> OkxApi::cancel_all(std::string_view api_key, std::string_view symbol) {
  auto session = find_session(api_key);
  if (!session) return Pending<void>::failed(kConnectionNotReady);
  auto found = find_symbol(symbol);
  if (!found) return Pending<void>::failed("Symbol not found");
  // Every open order of the symbol as the account data lists it.
  std::vector<std::pair<std::string, bool>> ids;  // id, algo
  {
    auto slot = session->user_data.slot->lock();
    if (slot.value()) {
      const auto& state = *slot.value();
      if (auto it = state.orders.find(std::string(symbol)); it != state.orders.end()) {
        for (const auto& [id, o] : it->second) {
          ids.emplace_back(id, o.order_type != OrderType::Limit && o.order_type != OrderType::Market);
        }
      }
    }
  }
  auto body = [](std::shared_ptr<LinkCell> link, SharedAuth auth, std::string inst_id,
                 std::vector<std::pair<std::string, bool>> ids) -> Awaitable<ApiResult<void>> {
    std::vector<std::string> failures;
    std::vector<records::CancelAlgoItem> algos;
    std::set<std::string> algo_seen;
    for (const auto& [id, algo] : ids) {
      if (algo || id.find(':') != std::string::npos) {
        std::string base = base_order_id(id);
        if (algo_seen.insert(base).second) algos.push_back({base, inst_id});
        continue;
      }
      auto current = link->get();
      if (!current) co_return std::unexpected(ErrorBox::from_text(std::string(kConnectionNotReady)));
      records::WsCancelRequest request;
      request.inst_id = inst_id;
      request.ord_id = id;
      auto cancelling = okx::ws_cancel_order(*current, std::move(request));
      auto answer = co_await std::move(cancelling);
      if (!answer && !is_not_found(answer.error())) failures.push_back(answer.error().to_string());
    }
    if (!algos.empty()) {
      auto cancelling = okx::cancel_algos(*auth, algos);
      auto acks = co_await std::move(cancelling);
      if (!acks) {
        failures.push_back(acks.error().to_string());
      } else if (auto all = okx::all_acknowledged(*acks, algos.size()); !all) {
        failures.push_back(all.error().to_string());
      }
    }
    if (!failures.empty()) {
      co_return std::unexpected(ErrorBox::from_text("OKX cancel_all: " + failures.front()));
    }
    co_return ApiResult<void>{};
  };
  return spawn_pending<void>(
      body(session->link, session->auth, okx_inst_id(found->pair, market_), std::move(ids)));
}

// ---- leverage -------------------------------------------------------------------------------

Pending<std::uint32_t> OkxApi::fetch_leverage(std::string_view api_key, const SymbolPair& pair) {
  if (market_ == MarketType::Spot) return Pending<std::uint32_t>::failed(kSpotLeverageRefusal);
  auto session = find_session(api_key);
  if (!session) return Pending<std::uint32_t>::failed(kConnectionNotReady);
  auto body = [](SharedAuth auth, std::string inst_id) -> Awaitable<ApiResult<std::uint32_t>> {
    auto op = okx::fetch_leverage_info(*auth, std::move(inst_id), std::string(kMarginMode));
    auto info = co_await std::move(op);
    if (!info) co_return std::unexpected(box(std::move(info.error())));
    for (const auto& i : *info) {
      auto lever = Decimal::parse(i.lever);
      if (lever && lever->is_positive()) {
        co_return static_cast<std::uint32_t>(lever->floor().to_i64().value_or(1));
      }
    }
    co_return std::unexpected(ErrorBox::from_text("OKX: no leverage for the instrument"));
  };
  return spawn_pending<std::uint32_t>(body(session->auth, okx_inst_id(pair, market_)));
}

Pending<void> OkxApi::set_leverage(std::string_view api_key, const SymbolPair& pair,
                                   std::uint32_t leverage) {
  if (market_ == MarketType::Spot) return Pending<void>::failed(kSpotLeverageRefusal);
  auto session = find_session(api_key);
  if (!session) return Pending<void>::failed(kConnectionNotReady);
  // Orders are sent in isolated margin, so the leverage is set there; a failure is reported,
  // never covered by a change in another margin mode.
  auto body = [](SharedAuth auth, std::string inst_id, std::uint32_t leverage,
                 std::shared_ptr<std::atomic<bool>> blocked) -> Awaitable<ApiResult<void>> {
    records::SetLeverageRequest request{std::move(inst_id), std::to_string(leverage),
                                        std::string(kMarginMode), std::nullopt};
    auto op = okx::set_leverage(*auth, request);
    auto done = co_await std::move(op);
    if (!done) {
      const auto* e = done.error().get_if<okx::okx_error::Okx>();
      if (e && e->code == "50119") {
        blocked->store(true, std::memory_order_release);
        co_return std::unexpected(ErrorBox::from_text(
            "OKX: изменение плеча через API недоступно в вашем регионе (50119)"));
      }
      co_return std::unexpected(box(std::move(done.error())));
    }
    co_return ApiResult<void>{};
  };
  return spawn_pending<void>(
      body(session->auth, okx_inst_id(pair, market_), leverage, leverage_blocked_));
}

// ---- histories ------------------------------------------------------------------------------

namespace {

constexpr std::size_t kHistoryPageLimit = 100;
constexpr std::size_t kMaxHistoryPages = 50;

}  // namespace

Pending<std::vector<account::AccountFill>> OkxApi::fetch_trade_history(
    std::string_view api_key, TimeWindow window, std::vector<std::string>) {
  auto session = find_session(api_key);
  if (!session) return Pending<std::vector<account::AccountFill>>::ready(std::vector<account::AccountFill>{});
  auto body = [](SharedAuth auth, MarketType market, ContractValues values,
                 TimeWindow window) -> Awaitable<ApiResult<std::vector<account::AccountFill>>> {
    std::vector<account::AccountFill> out;
    std::optional<std::string> after;
    const std::int64_t begin = window.start.timestamp_millis();
    const std::int64_t end = window.end.timestamp_millis();
    for (std::size_t page = 0;; ++page) {
      if (page == kMaxHistoryPages) {
        co_return std::unexpected(ErrorBox::from_text(fmt::format(
            "OKX fills history: more than {} fills in the window; narrow it",
            kMaxHistoryPages * kHistoryPageLimit)));
      }
      auto op = okx::fetch_fills_history(*auth, inst_type_of(market), after, begin, end);
      auto fills = co_await std::move(op);
      if (!fills) co_return std::unexpected(box(std::move(fills.error())));
      for (const auto& t : *fills) {
        if (auto f = fill_of_trade(t, market, values)) out.push_back(std::move(*f));
      }
      // OKX pages by bill id: the next page is older than the last fill of this one.
      if (fills->size() < kHistoryPageLimit || fills->back().bill_id.empty()) break;
      after = fills->back().bill_id;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    co_return out;
  };
  return spawn_pending<std::vector<account::AccountFill>>(
      body(session->auth, market_, contract_values(), window));
}

Pending<std::vector<FundingPayment>> OkxApi::fetch_funding_history(std::string_view api_key,
                                                                  TimeWindow window,
                                                                  std::vector<std::string>) {
  auto session = find_session(api_key);
  if (market_ == MarketType::Spot || !session) {
    return Pending<std::vector<FundingPayment>>::ready(std::vector<FundingPayment>{});
  }
  auto body = [](SharedAuth auth, MarketType market,
                 TimeWindow window) -> Awaitable<ApiResult<std::vector<FundingPayment>>> {
    std::vector<FundingPayment> out;
    std::optional<std::string> after;
    const std::int64_t begin = window.start.timestamp_millis();
    const std::int64_t end = window.end.timestamp_millis();
    for (std::size_t page = 0;; ++page) {
      if (page == kMaxHistoryPages) {
        co_return std::unexpected(ErrorBox::from_text(fmt::format(
            "OKX funding history: more than {} payments in the window; narrow it",
            kMaxHistoryPages * kHistoryPageLimit)));
      }
      auto op = okx::fetch_bills(*auth, inst_type_of(market), "8", after, begin);
      auto bills = co_await std::move(op);
      if (!bills) co_return std::unexpected(box(std::move(bills.error())));
      bool older = false;
      for (const auto& b : *bills) {
        auto time = ms_time(b.ts);
        if (!time) {
          VLOG_WARN(kLogTarget, "Funding bill without a readable time skipped",
                    kv("bill_id", b.bill_id));
          continue;
        }
        if (time->timestamp_millis() >= end) continue;
        if (time->timestamp_millis() < begin) {
          older = true;
          continue;
        }
        out.push_back(FundingPayment{symbol_of(b.inst_id, market), b.ccy,
                                     b.pnl.is_zero() ? b.bal_chg : b.pnl, *time});
      }
      if (older || bills->size() < kHistoryPageLimit || bills->back().bill_id.empty()) break;
      after = bills->back().bill_id;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    co_return out;
  };
  return spawn_pending<std::vector<FundingPayment>>(body(session->auth, market_, window));
}

}  // namespace vantrell::core::exchanges::okx_api
