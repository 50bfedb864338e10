#pragma once
// Bybit's public market records: instruments (with their filters), risk-limit tiers, recent
// trades, tickers, REST candles and the order-book snapshot (which the public stream's depth
// messages share, ws.h).
//
// Decimals read a JSON text or number unless the field names another rule; the instants of
// REST records are integer millisecond texts (codecs.h). Keys a record does not name are
// skipped; a key given twice fails the record and with it the page.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "base/time/date_time.h"
#include "exchanges/bybit/records/codecs.h"
#include "exchanges/bybit/records/envelope.h"

namespace vantrell::exchanges::bybit::records {

// Side: codecs.h ("Buy" / "Sell").

enum class SymbolStatus : std::uint8_t { Trading, PreLaunch, Closed };
BOOST_DESCRIBE_ENUM(SymbolStatus, Trading, PreLaunch, Closed)
inline void serde_record(serde::EnumBuilder<SymbolStatus>& e) { e.name("SymbolStatus"); }

enum class ContractType : std::uint8_t {
  InversePerpetual,
  LinearPerpetual,
  LinearFutures,
  InverseFutures
};
BOOST_DESCRIBE_ENUM(ContractType, InversePerpetual, LinearPerpetual, LinearFutures,
                    InverseFutures)
inline void serde_record(serde::EnumBuilder<ContractType>& e) { e.name("ContractType"); }

struct PriceFilter {
  Decimal tick_size;
  friend bool operator==(const PriceFilter&, const PriceFilter&) = default;
};
BOOST_DESCRIBE_STRUCT(PriceFilter, (), (tick_size))
inline void serde_record(serde::RecordBuilder<PriceFilter>& r) {
  r.name("PriceFilter").rename_all(serde::RenameRule::Camel);
}

struct LotSizeSpotFilter {
  Decimal base_precision;
  std::optional<Decimal> min_order_amt;
  friend bool operator==(const LotSizeSpotFilter&, const LotSizeSpotFilter&) = default;
};
BOOST_DESCRIBE_STRUCT(LotSizeSpotFilter, (), (base_precision, min_order_amt))
inline void serde_record(serde::RecordBuilder<LotSizeSpotFilter>& r) {
  r.name("LotSizeSpotFilter").rename_all(serde::RenameRule::Camel);
}

struct LotSizeFuturesFilter {
  Decimal qty_step;
  std::optional<Decimal> min_notional_value;
  friend bool operator==(const LotSizeFuturesFilter&, const LotSizeFuturesFilter&) = default;
};
BOOST_DESCRIBE_STRUCT(LotSizeFuturesFilter, (), (qty_step, min_notional_value))
inline void serde_record(serde::RecordBuilder<LotSizeFuturesFilter>& r) {
  r.name("LotSizeFuturesFilter").rename_all(serde::RenameRule::Camel);
}

// The spot form is tried first.
struct LotSizeFilter : std::variant<LotSizeSpotFilter, LotSizeFuturesFilter> {
  using variant::variant;
  // The quantity step of either form.
  const Decimal& step() const {
    if (const auto* s = std::get_if<LotSizeSpotFilter>(this)) return s->base_precision;
    return std::get<LotSizeFuturesFilter>(*this).qty_step;
  }
  // The smallest order value of either form, when given.
  std::optional<Decimal> min_notional() const {
    if (const auto* s = std::get_if<LotSizeSpotFilter>(this)) return s->min_order_amt;
    return std::get<LotSizeFuturesFilter>(*this).min_notional_value;
  }
};
inline void serde_record(serde::VariantBuilder<LotSizeFilter>& v) {
  v.name("LotSizeFilter").untagged();
}

// One instrument of /v5/market/instruments-info.
struct Symbol {
  std::string symbol;
  std::string base_coin;
  std::string quote_coin;
  SymbolStatus status = SymbolStatus::Trading;
  std::optional<ContractType> contract_type;
  PriceFilter price_filter;
  LotSizeFilter lot_size_filter;
  friend bool operator==(const Symbol&, const Symbol&) = default;
};
BOOST_DESCRIBE_STRUCT(Symbol, (),
                      (symbol, base_coin, quote_coin, status, contract_type, price_filter,
                       lot_size_filter))
inline void serde_record(serde::RecordBuilder<Symbol>& r) {
  r.name("Symbol").rename_all(serde::RenameRule::Camel);
}

// One tier of /v5/market/risk-limit; the decimals are text only.
struct RiskLimitTier {
  std::uint32_t id = 0;
  std::string symbol;
  Decimal risk_limit_value;
  Decimal max_leverage;
  friend bool operator==(const RiskLimitTier&, const RiskLimitTier&) = default;
};
BOOST_DESCRIBE_STRUCT(RiskLimitTier, (), (id, symbol, risk_limit_value, max_leverage))
inline void serde_record(serde::RecordBuilder<RiskLimitTier>& r) {
  r.name("RiskLimitTier").rename_all(serde::RenameRule::Camel);
  r.field(&RiskLimitTier::risk_limit_value).codec<serde::DecimalTextStrict>();
  r.field(&RiskLimitTier::max_leverage).codec<serde::DecimalTextStrict>();
}

// One trade of /v5/market/recent-trade; the decimals are text only.
struct PublicTrade {
  Decimal price;
  Decimal size;
  Side side = Side::Buy;
  DateTime time;
  friend bool operator==(const PublicTrade&, const PublicTrade&) = default;
};
BOOST_DESCRIBE_STRUCT(PublicTrade, (), (price, size, side, time))
inline void serde_record(serde::RecordBuilder<PublicTrade>& r) {
  r.name("PublicTrade");
  r.field(&PublicTrade::price).codec<serde::DecimalTextStrict>();
  r.field(&PublicTrade::size).codec<serde::DecimalTextStrict>();
  r.field(&PublicTrade::time).codec<MillisText>();
}

// One ticker of /v5/market/tickers and of the "tickers." topic: every value but the symbol is
// optional text, "" meaning none.
struct Ticker {
  std::string symbol;
  std::optional<Decimal> bid1_price;
  std::optional<Decimal> bid1_size;
  std::optional<Decimal> ask1_price;
  std::optional<Decimal> ask1_size;
  std::optional<Decimal> last_price;
  std::optional<Decimal> price24h_pcnt;
  std::optional<Decimal> turnover24h;
  std::optional<Decimal> funding_rate;
  std::optional<DateTime> next_funding_time;
  friend bool operator==(const Ticker&, const Ticker&) = default;
};
BOOST_DESCRIBE_STRUCT(Ticker, (),
                      (symbol, bid1_price, bid1_size, ask1_price, ask1_size, last_price,
                       price24h_pcnt, turnover24h, funding_rate, next_funding_time))
inline void serde_record(serde::RecordBuilder<Ticker>& r) {
  r.name("Ticker").rename_all(serde::RenameRule::Camel);
  r.field(&Ticker::bid1_price).rename("bid1Price").codec<serde::OptionalDecimalText>();
  r.field(&Ticker::bid1_size).rename("bid1Size").codec<serde::OptionalDecimalText>();
  r.field(&Ticker::ask1_price).rename("ask1Price").codec<serde::OptionalDecimalText>();
  r.field(&Ticker::ask1_size).rename("ask1Size").codec<serde::OptionalDecimalText>();
  r.field(&Ticker::last_price).codec<serde::OptionalDecimalText>();
  r.field(&Ticker::price24h_pcnt).rename("price24hPcnt").codec<serde::OptionalDecimalText>();
  r.field(&Ticker::turnover24h).rename("turnover24h").codec<serde::OptionalDecimalText>();
  r.field(&Ticker::funding_rate).codec<serde::OptionalDecimalText>();
  r.field(&Ticker::next_funding_time).codec<OptionalMillisText>();
}

// One REST candle: an array of seven values (or an object keyed by the field names).
struct Kline {
  DateTime start_time;
  Decimal open_price;
  Decimal high_price;
  Decimal low_price;
  Decimal close_price;
  Decimal volume;
  Decimal turnover;
  friend bool operator==(const Kline&, const Kline&) = default;
};
BOOST_DESCRIBE_STRUCT(Kline, (),
                      (start_time, open_price, high_price, low_price, close_price, volume,
                       turnover))
inline void serde_record(serde::RecordBuilder<Kline>& r) {
  r.name("Kline");
  r.field(&Kline::start_time).codec<MillisText>();
}

// One price level: [price, qty] or {"price": .., "qty": ..}.
struct BookLevel {
  Decimal price;
  Decimal qty;
  friend bool operator==(const BookLevel&, const BookLevel&) = default;
};
BOOST_DESCRIBE_STRUCT(BookLevel, (), (price, qty))
inline void serde_record(serde::RecordBuilder<BookLevel>& r) {
  r.name("BookLevel");
}

// The order book: the REST snapshot's `result` and the depth topic's `data` (u: update id).
struct OrderBook {
  std::uint64_t u = 0;
  std::vector<BookLevel> b;
  std::vector<BookLevel> a;
  friend bool operator==(const OrderBook&, const OrderBook&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderBook, (), (u, b, a))
inline void serde_record(serde::RecordBuilder<OrderBook>& r) {
  r.name("OrderBook");
}

}  // namespace vantrell::exchanges::bybit::records
