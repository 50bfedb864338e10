#pragma once
// Binance account records of the REST API: the order records and enums, both markets' account
// snapshots and fills, the funding income, the futures algo (conditional) orders, leverage
// and its brackets, OCO lists and the listen-key reply of the user-data streams.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "exchanges/binance/records/time_codec.h"

namespace vantrell::exchanges::binance::records {

// Any status name other than the four reads as Other.
enum class BinanceOrderStatus : std::uint8_t { New, Filled, PartiallyFilled, Canceled, Other };
BOOST_DESCRIBE_ENUM(BinanceOrderStatus, New, Filled, PartiallyFilled, Canceled, Other)
inline void serde_record(serde::EnumBuilder<BinanceOrderStatus>& e) {
  e.name("BinanceOrderStatus")
      .rename(BinanceOrderStatus::New, "NEW")
      .rename(BinanceOrderStatus::Filled, "FILLED")
      .rename(BinanceOrderStatus::PartiallyFilled, "PARTIALLY_FILLED")
      .rename(BinanceOrderStatus::Canceled, "CANCELED")
      .rename(BinanceOrderStatus::Other, "OTHER")
      .catch_all(BinanceOrderStatus::Other);
}

// Only "BUY" and "SELL".
enum class BinanceSide : std::uint8_t { Buy, Sell };
BOOST_DESCRIBE_ENUM(BinanceSide, Buy, Sell)
inline void serde_record(serde::EnumBuilder<BinanceSide>& e) {
  e.name("BinanceSide").rename(BinanceSide::Buy, "BUY").rename(BinanceSide::Sell, "SELL");
}

// Any other type name reads as Other.
enum class BinanceOrderType : std::uint8_t {
  Limit,
  Market,
  StopMarket,
  TakeProfitMarket,
  Stop,
  TakeProfit,
  TrailingStopMarket,
  StopLoss,
  StopLossLimit,
  TakeProfitLimit,
  Other,
};
BOOST_DESCRIBE_ENUM(BinanceOrderType, Limit, Market, StopMarket, TakeProfitMarket, Stop, TakeProfit,
                    TrailingStopMarket, StopLoss, StopLossLimit, TakeProfitLimit, Other)
inline void serde_record(serde::EnumBuilder<BinanceOrderType>& e) {
  e.name("BinanceOrderType")
      .rename_all(serde::RenameRule::ScreamingSnake)
      .catch_all(BinanceOrderType::Other);
}

// The spot order record (cancel reply, open orders).
struct AccountOrder {
  std::optional<std::string> clientOrderId;
  std::uint64_t orderId = 0;
  std::string symbol;
  BinanceOrderStatus status = BinanceOrderStatus::New;
  BinanceSide side = BinanceSide::Buy;
  Decimal price;
  Decimal origQty;
  Decimal executedQty;
  std::int64_t time = 0;
  std::optional<BinanceOrderType> type;
  std::optional<Decimal> stopPrice;
  std::optional<bool> reduceOnly;
  friend bool operator==(const AccountOrder&, const AccountOrder&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountOrder, (),
                      (clientOrderId, orderId, symbol, status, side, price, origQty, executedQty,
                       time, type, stopPrice, reduceOnly))
inline void serde_record(serde::RecordBuilder<AccountOrder>& r) {
  r.name("AccountOrder");
}

// The futures account snapshot (signed GET /fapi/v2/account): balances and positions.
struct FuturesBalance {
  std::string asset;
  Decimal walletBalance;
  Decimal availableBalance;
  friend bool operator==(const FuturesBalance&, const FuturesBalance&) = default;
};
BOOST_DESCRIBE_STRUCT(FuturesBalance, (), (asset, walletBalance, availableBalance))
inline void serde_record(serde::RecordBuilder<FuturesBalance>& r) {
  r.name("Balance");
}

struct FuturesPosition {
  std::string symbol;
  Decimal entryPrice;
  Decimal positionAmt;
  std::string positionSide;  // "BOTH" (one-way), "LONG" or "SHORT" (hedge mode); empty: BOTH
  friend bool operator==(const FuturesPosition&, const FuturesPosition&) = default;
};
BOOST_DESCRIBE_STRUCT(FuturesPosition, (), (symbol, entryPrice, positionAmt, positionSide))
inline void serde_record(serde::RecordBuilder<FuturesPosition>& r) {
  r.name("Position");
  r.field(&FuturesPosition::positionSide).defaulted();
}

// GET /fapi/v1/positionSide/dual
struct PositionMode {
  bool dualSidePosition = false;
  friend bool operator==(const PositionMode&, const PositionMode&) = default;
};
BOOST_DESCRIBE_STRUCT(PositionMode, (), (dualSidePosition))
inline void serde_record(serde::RecordBuilder<PositionMode>& r) {
  r.name("PositionMode");
}

struct AccountInformation {
  std::vector<FuturesBalance> assets;
  std::vector<FuturesPosition> positions;
  friend bool operator==(const AccountInformation&, const AccountInformation&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountInformation, (), (assets, positions))
inline void serde_record(serde::RecordBuilder<AccountInformation>& r) {
  r.name("AccountInformation");
}

// One own futures fill (GET /fapi/v1/userTrades).
struct AccountTrade {
  std::uint64_t orderId = 0;
  std::string symbol;
  Decimal price;
  Decimal qty;
  Decimal quoteQty;
  Decimal realizedPnl;
  Decimal commission;           // zero when absent
  std::string commissionAsset;  // empty when absent
  BinanceSide side = BinanceSide::Buy;
  DateTime time;
  friend bool operator==(const AccountTrade&, const AccountTrade&) = default;
};
BOOST_DESCRIBE_STRUCT(AccountTrade, (),
                      (orderId, symbol, price, qty, quoteQty, realizedPnl, commission,
                       commissionAsset, side, time))
inline void serde_record(serde::RecordBuilder<AccountTrade>& r) {
  r.name("AccountTrade");
  r.field(&AccountTrade::commission).defaulted();
  r.field(&AccountTrade::commissionAsset).defaulted();
  r.field(&AccountTrade::time).codec<UnixMillis>();
}

// The fee of one fill from Binance's commission, with its sign (a negative commission is a
// rebate and stays negative). `asset` empty: the amount is in the symbol's quote asset.
struct FillFee {
  Decimal amount;
  std::string asset;
  friend bool operator==(const FillFee&, const FillFee&) = default;
};
// The commission valued in the quote asset where a price is known: paid in the quote asset (or
// in a dollar coin on a dollar-coin symbol) it is the fee as it is; paid in the base asset it
// is valued at the fill price. A commission in a third asset (BNB on BTCUSDT) has no price
// here and stays in its own asset. No commission reported: zero in the quote asset.
FillFee fill_fee(std::string_view symbol, const Decimal& price, const Decimal& commission,
                 std::string_view asset);

struct OcoOrderLeg {
  std::string symbol;
  std::uint64_t orderId = 0;
  std::string clientOrderId;
  friend bool operator==(const OcoOrderLeg&, const OcoOrderLeg&) = default;
};
BOOST_DESCRIBE_STRUCT(OcoOrderLeg, (), (symbol, orderId, clientOrderId))
inline void serde_record(serde::RecordBuilder<OcoOrderLeg>& r) {
  r.name("OcoOrderLeg");
}

// POST /api/v3/orderList/oco reply.
struct OcoOrderResponse {
  std::int64_t orderListId = 0;
  std::string contingencyType;
  std::string listStatusType;
  std::string listOrderStatus;
  std::optional<std::string> listClientOrderId;
  std::int64_t transactionTime = 0;
  std::string symbol;
  std::vector<OcoOrderLeg> orders;
  friend bool operator==(const OcoOrderResponse&, const OcoOrderResponse&) = default;
};
BOOST_DESCRIBE_STRUCT(OcoOrderResponse, (),
                      (orderListId, contingencyType, listStatusType, listOrderStatus,
                       listClientOrderId, transactionTime, symbol, orders))
inline void serde_record(serde::RecordBuilder<OcoOrderResponse>& r) {
  r.name("OcoOrderResponse");
  r.field(&OcoOrderResponse::transactionTime).defaulted();
}

// POST/PUT listenKey reply (the key is a secret: never logged whole).
struct ListenKey {
  std::string listenKey;
  friend bool operator==(const ListenKey&, const ListenKey&) = default;
};
BOOST_DESCRIBE_STRUCT(ListenKey, (), (listenKey))
inline void serde_record(serde::RecordBuilder<ListenKey>& r) {
  r.name("ListenKey");
}

// An empty object reply ({} of a keep-alive or close).
struct EmptyReply {
  friend bool operator==(const EmptyReply&, const EmptyReply&) = default;
};
BOOST_DESCRIBE_STRUCT(EmptyReply, (), ())
inline void serde_record(serde::RecordBuilder<EmptyReply>& r) {
  r.name("EmptyReply");
}

// ---- spot account ----

// One asset of GET /api/v3/account ("a", "f", "l" read as well).
struct SpotBalance {
  std::string asset;
  Decimal free;
  Decimal locked;
  friend bool operator==(const SpotBalance&, const SpotBalance&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotBalance, (), (asset, free, locked))
inline void serde_record(serde::RecordBuilder<SpotBalance>& r) {
  r.name("Balance");
  r.field(&SpotBalance::asset).alias("a");
  r.field(&SpotBalance::free).alias("f");
  r.field(&SpotBalance::locked).alias("l");
}

struct SpotAccountInformation {
  std::vector<SpotBalance> balances;
  friend bool operator==(const SpotAccountInformation&, const SpotAccountInformation&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotAccountInformation, (), (balances))
inline void serde_record(serde::RecordBuilder<SpotAccountInformation>& r) {
  r.name("AccountInformation");
}

// One own spot fill of GET /api/v3/myTrades. Binance sends the commission with its asset.
struct SpotAccountTrade {
  std::uint64_t orderId = 0;
  std::string symbol;
  Decimal price;
  Decimal qty;
  Decimal quoteQty;
  bool isBuyer = false;
  DateTime time;
  std::optional<Decimal> commission;
  std::optional<std::string> commissionAsset;
  friend bool operator==(const SpotAccountTrade&, const SpotAccountTrade&) = default;
};
BOOST_DESCRIBE_STRUCT(SpotAccountTrade, (),
                      (orderId, symbol, price, qty, quoteQty, isBuyer, time, commission,
                       commissionAsset))
inline void serde_record(serde::RecordBuilder<SpotAccountTrade>& r) {
  r.name("AccountTrade");
  r.field(&SpotAccountTrade::time).codec<UnixMillis>();
  r.field(&SpotAccountTrade::commission).defaulted();
  r.field(&SpotAccountTrade::commissionAsset).defaulted();
}

// ---- futures income, algo orders, leverage ----

// One entry of GET /fapi/v1/income.
struct IncomeEntry {
  std::string symbol;
  std::string incomeType;
  Decimal income;
  std::string asset;
  DateTime time;
  friend bool operator==(const IncomeEntry&, const IncomeEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(IncomeEntry, (), (symbol, incomeType, income, asset, time))
inline void serde_record(serde::RecordBuilder<IncomeEntry>& r) {
  r.name("IncomeEntry");
  r.field(&IncomeEntry::symbol).defaulted();
  r.field(&IncomeEntry::asset).defaulted();
  r.field(&IncomeEntry::time).codec<UnixMillis>();
}

// One algo (conditional) order: the reply of POST /fapi/v1/algoOrder and an element of
// GET /fapi/v1/openAlgoOrders.
struct AlgoOrderResponse {
  std::uint64_t algoId = 0;
  std::optional<std::string> clientAlgoId;
  std::string symbol;
  std::string algoStatus;
  std::string algoType;
  std::string orderType;
  std::string side;
  Decimal triggerPrice;
  Decimal quantity;
  bool closePosition = false;
  bool reduceOnly = false;
  std::optional<Decimal> callbackRate;

  friend bool operator==(const AlgoOrderResponse&, const AlgoOrderResponse&) = default;
};
BOOST_DESCRIBE_STRUCT(AlgoOrderResponse, (),
                      (algoId, clientAlgoId, symbol, algoStatus, algoType, orderType, side,
                       triggerPrice, quantity, closePosition, reduceOnly, callbackRate))
inline void serde_record(serde::RecordBuilder<AlgoOrderResponse>& r) {
  r.name("AlgoOrderResponse");
  r.field(&AlgoOrderResponse::closePosition).defaulted();
  r.field(&AlgoOrderResponse::reduceOnly).defaulted();
}

// The leverage of GET /fapi/v1/symbolConfig (a list of these) and of POST /fapi/v1/leverage.
struct SymbolLeverage {
  Decimal leverage;  // a JSON number or a string holding one
  friend bool operator==(const SymbolLeverage&, const SymbolLeverage&) = default;
};
BOOST_DESCRIBE_STRUCT(SymbolLeverage, (), (leverage))
inline void serde_record(serde::RecordBuilder<SymbolLeverage>& r) {
  r.name("SymbolConfig");
}

// The leverage tiers of GET /fapi/v1/leverageBracket.
struct BracketTier {
  std::uint32_t bracket = 0;
  std::uint32_t initialLeverage = 0;
  Decimal notionalCap;
  Decimal notionalFloor;
  Decimal maintMarginRatio;
  friend bool operator==(const BracketTier&, const BracketTier&) = default;
};
BOOST_DESCRIBE_STRUCT(BracketTier, (),
                      (bracket, initialLeverage, notionalCap, notionalFloor, maintMarginRatio))
inline void serde_record(serde::RecordBuilder<BracketTier>& r) {
  r.name("LeverageBracket");
}

struct SymbolLeverageBracket {
  std::string symbol;
  std::vector<BracketTier> brackets;
  friend bool operator==(const SymbolLeverageBracket&, const SymbolLeverageBracket&) = default;
};
BOOST_DESCRIBE_STRUCT(SymbolLeverageBracket, (), (symbol, brackets))
inline void serde_record(serde::RecordBuilder<SymbolLeverageBracket>& r) {
  r.name("SymbolLeverageBracket");
}

}  // namespace vantrell::exchanges::binance::records
