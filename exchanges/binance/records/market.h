#pragma once
// Binance public market data: the REST replies (candles, depth, aggregated trades, tickers,
// server time) and the market stream events told apart by shape (`PublicData`).
//
// Decimals read a JSON text or a JSON number; ids and counts only JSON integers; instants
// integer milliseconds (time_codec.h). Keys a record does not name are skipped, a named key
// given twice fails the record.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/codecs/json_value.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "exchanges/binance/records/time_codec.h"

namespace vantrell::exchanges::binance::records {

// One price level: [price, qty] (Binance's form) or {"price": .., "qty": ..}.
struct Order {
  Decimal price;
  Decimal qty;
  friend bool operator==(const Order&, const Order&) = default;
};
BOOST_DESCRIBE_STRUCT(Order, (), (price, qty))
inline void serde_record(serde::RecordBuilder<Order>& r) {
  r.name("Order");
}
using DepthLevel = Order;

// One candle: the REST row (an array of exactly 12 values) or the stream's "k" object keyed by
// the one-letter aliases. The long names are accepted too; a long name and its alias are one
// field.
struct Kline {
  DateTime open_time;
  Decimal open, high, low, close, volume;
  DateTime close_time;
  Decimal quote_asset_volume;
  std::uint64_t trades = 0;
  Decimal taker_buy_base_asset_volume;
  Decimal taker_buy_quote_asset_volume;
  std::optional<JsonValue> ignore;
  friend bool operator==(const Kline&, const Kline&) = default;
};
BOOST_DESCRIBE_STRUCT(Kline, (),
                      (open_time, open, high, low, close, volume, close_time, quote_asset_volume,
                       trades, taker_buy_base_asset_volume, taker_buy_quote_asset_volume, ignore))
inline void serde_record(serde::RecordBuilder<Kline>& r) {
  r.name("Kline");
  r.field(&Kline::open_time).alias("t").codec<UnixMillis>();
  r.field(&Kline::open).alias("o");
  r.field(&Kline::high).alias("h");
  r.field(&Kline::low).alias("l");
  r.field(&Kline::close).alias("c");
  r.field(&Kline::volume).alias("v");
  r.field(&Kline::close_time).alias("T").codec<UnixMillis>();
  r.field(&Kline::quote_asset_volume).alias("q");
  r.field(&Kline::trades).alias("n");
  r.field(&Kline::taker_buy_base_asset_volume).alias("V");
  r.field(&Kline::taker_buy_quote_asset_volume).alias("Q");
  r.field(&Kline::ignore).alias("B");
}

// Depth snapshot.
struct OrderBook {
  std::uint64_t lastUpdateId = 0;
  std::vector<DepthLevel> bids;
  std::vector<DepthLevel> asks;
  friend bool operator==(const OrderBook&, const OrderBook&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBook, (), (lastUpdateId, bids, asks))
inline void serde_record(serde::RecordBuilder<OrderBook>& r) {
  r.name("OrderBook");
}

// One aggregated trade of the REST list.
struct AggTrade {
  Decimal p;
  Decimal q;
  DateTime T;
  bool m = false;
  friend bool operator==(const AggTrade&, const AggTrade&) = default;
};
BOOST_DESCRIBE_STRUCT(AggTrade, (), (p, q, T, m))
inline void serde_record(serde::RecordBuilder<AggTrade>& r) {
  r.name("AggTrade");
  r.field(&AggTrade::T).codec<UnixMillis>();
}

struct Ticker24h {
  std::string symbol;
  Decimal lastPrice;
  Decimal priceChangePercent;
  Decimal quoteVolume;
  friend bool operator==(const Ticker24h&, const Ticker24h&) = default;
};
BOOST_DESCRIBE_STRUCT(Ticker24h, (), (symbol, lastPrice, priceChangePercent, quoteVolume))
inline void serde_record(serde::RecordBuilder<Ticker24h>& r) {
  r.name("Ticker24h");
}

struct PriceTicker {
  Decimal price;
  friend bool operator==(const PriceTicker&, const PriceTicker&) = default;
};
BOOST_DESCRIBE_STRUCT(PriceTicker, (), (price))
inline void serde_record(serde::RecordBuilder<PriceTicker>& r) {
  r.name("PriceTicker");
}

// The time endpoints' reply.
struct ServerTime {
  DateTime serverTime;
  friend bool operator==(const ServerTime&, const ServerTime&) = default;
};
BOOST_DESCRIBE_STRUCT(ServerTime, (), (serverTime))
inline void serde_record(serde::RecordBuilder<ServerTime>& r) {
  r.name("ServerTime");
  r.field(&ServerTime::serverTime).codec<UnixMillis>();
}

// GET /fapi/v1/premiumIndex?symbol=..
struct PremiumIndex {
  std::string symbol;
  Decimal markPrice;
  Decimal indexPrice;
  std::optional<std::string> lastFundingRate;
  std::int64_t nextFundingTime = 0;
  std::int64_t time = 0;
  friend bool operator==(const PremiumIndex&, const PremiumIndex&) = default;
};
BOOST_DESCRIBE_STRUCT(PremiumIndex, (),
                      (symbol, markPrice, indexPrice, lastFundingRate, nextFundingTime, time))
inline void serde_record(serde::RecordBuilder<PremiumIndex>& r) {
  r.name("PremiumIndex");
}

// The exchange information of both markets (spot /api/v3/exchangeInfo, futures
// /fapi/v1/exchangeInfo). Which filter fields count depends on `filterType`.
struct ExchangeFilter {
  std::string filterType;
  std::optional<Decimal> tickSize;
  std::optional<Decimal> stepSize;
  std::optional<Decimal> notional;
  std::optional<Decimal> minNotional;
  friend bool operator==(const ExchangeFilter&, const ExchangeFilter&) = default;
};
BOOST_DESCRIBE_STRUCT(ExchangeFilter, (), (filterType, tickSize, stepSize, notional, minNotional))
inline void serde_record(serde::RecordBuilder<ExchangeFilter>& r) {
  r.name("SymbolFilters");
}

struct ExchangeSymbol {
  std::string symbol;
  std::string baseAsset;
  std::string quoteAsset;
  std::string status;
  std::optional<std::string> contractType;  // futures only
  std::vector<ExchangeFilter> filters;
  friend bool operator==(const ExchangeSymbol&, const ExchangeSymbol&) = default;
};
BOOST_DESCRIBE_STRUCT(ExchangeSymbol, (),
                      (symbol, baseAsset, quoteAsset, status, contractType, filters))
inline void serde_record(serde::RecordBuilder<ExchangeSymbol>& r) {
  r.name("Symbol");
}

struct ExchangeInfo {
  std::vector<ExchangeSymbol> symbols;
  friend bool operator==(const ExchangeInfo&, const ExchangeInfo&) = default;
};
BOOST_DESCRIBE_STRUCT(ExchangeInfo, (), (symbols))
inline void serde_record(serde::RecordBuilder<ExchangeInfo>& r) {
  r.name("ExchangeInfo");
}

// ---- market stream events ----

// Depth difference ("pu" on futures only).
struct OrderBookUpdate {
  std::string symbol;
  std::optional<DateTime> event_time;
  std::uint64_t first_update_id = 0;
  std::uint64_t final_update_id = 0;
  std::optional<std::uint64_t> previous_final_update_id;
  std::vector<Order> bids;
  std::vector<Order> asks;
  friend bool operator==(const OrderBookUpdate&, const OrderBookUpdate&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBookUpdate, (),
                      (symbol, event_time, first_update_id, final_update_id,
                       previous_final_update_id, bids, asks))
inline void serde_record(serde::RecordBuilder<OrderBookUpdate>& r) {
  r.name("OrderBookUpdate");
  r.field(&OrderBookUpdate::symbol).rename("s");
  r.field(&OrderBookUpdate::event_time).rename("E").defaulted().codec<OptionalUnixMillis>();
  r.field(&OrderBookUpdate::first_update_id).rename("U");
  r.field(&OrderBookUpdate::final_update_id).rename("u");
  r.field(&OrderBookUpdate::previous_final_update_id).rename("pu");
  r.field(&OrderBookUpdate::bids).rename("b");
  r.field(&OrderBookUpdate::asks).rename("a");
}

struct MarketTrade {
  DateTime time;
  std::string symbol;
  Decimal price;
  Decimal qty;
  bool buyer_is_maker = false;
  std::uint64_t trade_id = 0;
  friend bool operator==(const MarketTrade&, const MarketTrade&) = default;
};
BOOST_DESCRIBE_STRUCT(MarketTrade, (), (time, symbol, price, qty, buyer_is_maker, trade_id))
inline void serde_record(serde::RecordBuilder<MarketTrade>& r) {
  r.name("MarketTrade");
  r.field(&MarketTrade::time).rename("T").codec<UnixMillis>();
  r.field(&MarketTrade::symbol).rename("s");
  r.field(&MarketTrade::price).rename("p");
  r.field(&MarketTrade::qty).rename("q");
  r.field(&MarketTrade::buyer_is_maker).rename("m");
  r.field(&MarketTrade::trade_id).rename("t");
}

struct MarketAggTrade {
  DateTime time;
  std::string symbol;
  Decimal price;
  Decimal qty;
  bool buyer_is_maker = false;
  std::uint64_t first_trade_id = 0;
  std::uint64_t last_trade_id = 0;
  friend bool operator==(const MarketAggTrade&, const MarketAggTrade&) = default;
};
BOOST_DESCRIBE_STRUCT(MarketAggTrade, (),
                      (time, symbol, price, qty, buyer_is_maker, first_trade_id, last_trade_id))
inline void serde_record(serde::RecordBuilder<MarketAggTrade>& r) {
  r.name("MarketAggTrade");
  r.field(&MarketAggTrade::time).rename("T").codec<UnixMillis>();
  r.field(&MarketAggTrade::symbol).rename("s");
  r.field(&MarketAggTrade::price).rename("p");
  r.field(&MarketAggTrade::qty).rename("q");
  r.field(&MarketAggTrade::buyer_is_maker).rename("m");
  r.field(&MarketAggTrade::first_trade_id).rename("f");
  r.field(&MarketAggTrade::last_trade_id).rename("l");
}

// Best bid and ask ("T" on futures only).
struct BookTicker {
  std::optional<DateTime> time;
  std::string symbol;
  Decimal bid_price;
  Decimal bid_qty;
  Decimal ask_price;
  Decimal ask_qty;
  friend bool operator==(const BookTicker&, const BookTicker&) = default;
};
BOOST_DESCRIBE_STRUCT(BookTicker, (), (time, symbol, bid_price, bid_qty, ask_price, ask_qty))
inline void serde_record(serde::RecordBuilder<BookTicker>& r) {
  r.name("BookTicker");
  r.field(&BookTicker::time).rename("T").defaulted().codec<OptionalUnixMillis>();
  r.field(&BookTicker::symbol).rename("s");
  r.field(&BookTicker::bid_price).rename("b");
  r.field(&BookTicker::bid_qty).rename("B");
  r.field(&BookTicker::ask_price).rename("a");
  r.field(&BookTicker::ask_qty).rename("A");
}

struct KlineEvent {
  Kline kline;
  friend bool operator==(const KlineEvent&, const KlineEvent&) = default;
};
BOOST_DESCRIBE_STRUCT(KlineEvent, (), (kline))
inline void serde_record(serde::RecordBuilder<KlineEvent>& r) {
  r.name("KlineEvent");
  r.field(&KlineEvent::kline).rename("k");
}

struct MarkPriceUpdate {
  DateTime event_time;
  std::string symbol;
  Decimal mark_price;
  Decimal index_price;
  friend bool operator==(const MarkPriceUpdate&, const MarkPriceUpdate&) = default;
};
BOOST_DESCRIBE_STRUCT(MarkPriceUpdate, (), (event_time, symbol, mark_price, index_price))
inline void serde_record(serde::RecordBuilder<MarkPriceUpdate>& r) {
  r.name("MarkPriceUpdate");
  r.field(&MarkPriceUpdate::event_time).rename("E").codec<UnixMillis>();
  r.field(&MarkPriceUpdate::symbol).rename("s");
  r.field(&MarkPriceUpdate::mark_price).rename("p");
  r.field(&MarkPriceUpdate::index_price).rename("i");
}

// One market stream frame, told apart by shape alone (never by "e"), tried in this order.
struct PublicData : std::variant<OrderBookUpdate, MarketTrade, MarketAggTrade, BookTicker,
                                 KlineEvent, MarkPriceUpdate> {
  using variant::variant;
};
inline void serde_record(serde::VariantBuilder<PublicData>& v) {
  v.name("PublicData").untagged();
}

// Reads one frame's text (one JSON value, nothing after it but blanks).
std::expected<PublicData, SerdeError> read_public_data(std::string_view text);

}  // namespace vantrell::exchanges::binance::records
