#include "core/exchanges/api/exchange_api.h"

#include <array>

#include <fmt/format.h>

#include "exchanges/exchange-core/rest/log_text.h"

namespace vantrell::core::exchanges {
namespace {

constexpr std::array<std::string_view, kExchangeOperationCount> kOperationNames = {
    "symbols",
    "fetch_symbols",
    "set_symbols",
    "export_metadata",
    "supported_order_types",
    "fetch_last_price",
    "fetch_recent_trades",
    "fetch_klines",
    "fetch_kline_history",
    "take_account_snapshot",
    "account_session",
    "take_shared_table",
    "fetch_tickers",
    "fetch_funding_rate",
    "fetch_trade_history",
    "fetch_funding_history",
    "subscribe_order_book",
    "unsubscribe_order_book",
    "subscribe_chart",
    "unsubscribe_chart",
    "api_keys",
    "connection_states",
    "take_auth_changes",
    "supported_timeframes",
    "fetch_leverage",
    "set_leverage",
    "is_ready",
    "supports_stop_orders",
    "replaces_on_place",
    "get_leverage_brackets",
    "get_max_position_reference",
    "query_max_position",
    "position_limit_hint",
    "place_order",
    "place_oco_order",
    "cancel_oco_order",
    "reverse_position",
    "cancel_orders",
    "cancel_all",
    "prepare_auth",
    "add_auth",
    "remove_auth",
    "start_trade_worker",
    "subscribe_tickers",
    "take_pending_events",
    "supports_transfer",
    "supports_withdraw",
    "withdraw_chains",
    "transfer",
    "withdraw",
    "estimate_withdraw_fee",
};

static_assert(static_cast<std::size_t>(ExchangeOperation::estimate_withdraw_fee) + 1 ==
              kExchangeOperationCount);

template <class T>
Pending<T> refuse(std::string_view text) {
  return Pending<T>::failed(text);
}

}  // namespace

std::string prepared_auth_mismatch_text(std::string_view prepared_key, std::string_view given_key) {
  // The text travels to callers that log and show it: only a short prefix of each key.
  return fmt::format("Prepared auth key mismatch: expected {}, got {}",
                     exchange_core::key_prefix(prepared_key), exchange_core::key_prefix(given_key));
}

std::string_view operation_name(ExchangeOperation op) {
  const auto i = static_cast<std::size_t>(op);
  return i < kOperationNames.size() ? kOperationNames[i] : std::string_view();
}

bool operation_is_async(ExchangeOperation op) {
  using O = ExchangeOperation;
  switch (op) {
    case O::fetch_symbols:
    case O::fetch_last_price:
    case O::fetch_recent_trades:
    case O::fetch_klines:
    case O::fetch_kline_history:
    case O::fetch_tickers:
    case O::fetch_funding_rate:
    case O::fetch_trade_history:
    case O::fetch_funding_history:
    case O::fetch_leverage:
    case O::set_leverage:
    case O::get_leverage_brackets:
    case O::get_max_position_reference:
    case O::query_max_position:
    case O::cancel_all:
    case O::prepare_auth:
    case O::transfer:
    case O::withdraw:
    case O::estimate_withdraw_fee:
      return true;
    default:
      return false;
  }
}

bool Connection::serves(MarketType market) const {
  switch (market) {
    case MarketType::Spot:
      return spot;
    case MarketType::Futures:
      return futures;
    case MarketType::Forex:
      return forex;
    case MarketType::Moex:
      return moex;
  }
  return false;
}

// ---- default bodies ----------------------------------------------------------------------

std::optional<std::string> ExchangeApi::export_metadata() const {
  return std::nullopt;
}

std::span<const OrderType> ExchangeApi::supported_order_types() const {
  return kBasicOrderTypes;
}

Pending<std::vector<MarketTrade>> ExchangeApi::fetch_recent_trades(std::string_view,
                                                                   std::uint32_t) {
  return Pending<std::vector<MarketTrade>>::ready(std::vector<MarketTrade>{});
}

Pending<std::vector<Candle>> ExchangeApi::fetch_klines(std::string_view, TimeFrame, std::uint32_t) {
  return Pending<std::vector<Candle>>::ready(std::vector<Candle>{});
}

Pending<std::vector<Candle>> ExchangeApi::fetch_kline_history(std::string_view, TimeFrame, DateTime,
                                                              std::uint32_t) {
  return Pending<std::vector<Candle>>::ready(std::vector<Candle>{});
}

std::optional<book_ticker::BookTickerQuotes> ExchangeApi::take_shared_table() {
  return std::nullopt;
}

Pending<std::vector<Ticker>> ExchangeApi::fetch_tickers() {
  return Pending<std::vector<Ticker>>::ready(std::vector<Ticker>{});
}

Pending<std::optional<FundingRate>> ExchangeApi::fetch_funding_rate(std::string_view) {
  return Pending<std::optional<FundingRate>>::ready(std::optional<FundingRate>{});
}

Pending<std::vector<account::AccountFill>> ExchangeApi::fetch_trade_history(
    std::string_view, TimeWindow, std::vector<std::string>) {
  return Pending<std::vector<account::AccountFill>>::ready(std::vector<account::AccountFill>{});
}

Pending<std::vector<FundingPayment>> ExchangeApi::fetch_funding_history(std::string_view,
                                                                        TimeWindow,
                                                                        std::vector<std::string>) {
  return Pending<std::vector<FundingPayment>>::ready(std::vector<FundingPayment>{});
}

bool ExchangeApi::is_ready() const {
  return true;
}

bool ExchangeApi::replaces_on_place(const trading::PlaceOrder&) const {
  return false;
}

Pending<std::vector<LeverageBracket>> ExchangeApi::get_leverage_brackets(std::string_view,
                                                                         const SymbolPair&) {
  return refuse<std::vector<LeverageBracket>>(kLeverageBracketsNotImplemented);
}

Pending<MaxPositionReference> ExchangeApi::get_max_position_reference(std::string_view,
                                                                      const SymbolPair&) {
  return refuse<MaxPositionReference>(kMaxPositionReferenceNotImplemented);
}

Pending<Decimal> ExchangeApi::query_max_position(std::string_view, const SymbolPair&,
                                                 std::uint32_t) {
  return refuse<Decimal>(kQueryMaxPositionNotImplemented);
}

std::optional<Decimal> ExchangeApi::position_limit_hint(std::string_view, SymbolPair,
                                                        std::uint32_t) const {
  return std::nullopt;
}

void ExchangeApi::place_oco_order(std::string_view, OcoOrder) {}

void ExchangeApi::cancel_oco_order(std::string_view, std::string_view, std::uint64_t) {}

TickerStreamHandle ExchangeApi::subscribe_tickers(TickerSubscription) {
  return TickerStreamHandle{};
}

bool ExchangeApi::supports_transfer() const {
  return false;
}

bool ExchangeApi::supports_withdraw() const {
  return false;
}

std::span<const WithdrawChain> ExchangeApi::withdraw_chains() const {
  return {};
}

Pending<void> ExchangeApi::transfer(TransferRequest) {
  return refuse<void>(kTransferNotSupported);
}

Pending<void> ExchangeApi::withdraw(WithdrawRequest) {
  return refuse<void>(kWithdrawNotSupported);
}

Pending<WithdrawFeeEstimate> ExchangeApi::estimate_withdraw_fee(std::uint64_t, std::string_view) {
  return refuse<WithdrawFeeEstimate>(kEstimateFeeNotSupported);
}

}  // namespace vantrell::core::exchanges
