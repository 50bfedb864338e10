#include "core/exchanges/okx_api/market_data.h"

#include <algorithm>
#include <array>
#include <map>

#include "exchanges/okx/rest/market.h"

namespace vantrell::core::exchanges::okx_api {

namespace okx = ::vantrell::exchanges::okx;

ErrorBox box(okx::OkxError error) { return ErrorBox(std::move(error)); }

namespace {

constexpr std::array<TimeFrame, 13> kTimeFrames = {
    TimeFrame{TimeUnit::Minute, 1},  TimeFrame{TimeUnit::Minute, 3},
    TimeFrame{TimeUnit::Minute, 5},  TimeFrame{TimeUnit::Minute, 15},
    TimeFrame{TimeUnit::Minute, 30}, TimeFrame{TimeUnit::Hour, 1},
    TimeFrame{TimeUnit::Hour, 2},    TimeFrame{TimeUnit::Hour, 4},
    TimeFrame{TimeUnit::Hour, 6},    TimeFrame{TimeUnit::Hour, 12},
    TimeFrame{TimeUnit::Day, 1},     TimeFrame{TimeUnit::Week, 1},
    TimeFrame{TimeUnit::Month, 1},
};

}  // namespace

std::span<const TimeFrame> okx_time_frames() { return kTimeFrames; }

std::optional<std::string> okx_bar(TimeFrame tf) {
  if (std::find(kTimeFrames.begin(), kTimeFrames.end(), tf) == kTimeFrames.end()) {
    return std::nullopt;
  }
  std::string n = std::to_string(tf.interval);
  switch (tf.unit) {
    case TimeUnit::Minute:
      return n + "m";
    case TimeUnit::Hour:
      // Bars of six hours and more in UTC, so they open where every other chart's do.
      return n + (tf.interval >= 6 ? "Hutc" : "H");
    case TimeUnit::Day:
      return n + "Dutc";
    case TimeUnit::Week:
      return n + "Wutc";
    case TimeUnit::Month:
      return n + "Mutc";
    default:
      return std::nullopt;
  }
}

std::string unsupported_time_frame_text(TimeFrame tf) {
  return "Unsupported time frame: " + tf.to_string();
}

DateTime okx_candle_close_time(DateTime open, TimeFrame tf) {
  if (tf.unit == TimeUnit::Month || tf.unit == TimeUnit::Year) {
    std::uint32_t months = tf.unit == TimeUnit::Month ? tf.interval : tf.interval * 12;
    std::int64_t y = open.year();
    std::int64_t m = static_cast<std::int64_t>(open.month()) - 1 + months;
    y += m / 12;
    m %= 12;
    auto next = DateTime::from_ymd_hms(y, static_cast<std::uint32_t>(m + 1), 1, 0, 0, 0);
    if (!next) return open;
    return DateTime::from_timestamp_millis(next->timestamp_millis() - 1).value_or(open);
  }
  return DateTime::from_timestamp_millis(open.timestamp_millis() + tf.length_ms() - 1).value_or(open);
}

std::optional<Candle> candle_from_row(const okx_records::CandleRow& row, TimeFrame tf,
                                      const Decimal& multiplier) {
  auto open = DateTime::from_timestamp_millis(row.ts);
  if (!open) return std::nullopt;
  Candle c;
  c.open_time = *open;
  c.close_time = okx_candle_close_time(*open, tf);
  c.open = row.open;
  c.high = row.high;
  c.low = row.low;
  c.close = row.close;
  c.volume = row.volume * multiplier;
  c.quote_volume = row.quote_volume;
  return c;
}

std::optional<DateTime> time_from_ms_text(std::string_view ms) {
  auto v = okx_records::parse_i64_text(ms);
  if (!v) return std::nullopt;
  return DateTime::from_timestamp_millis(*v);
}

MarketTrade trade_from_public(const okx_records::PublicTrade& t, const Decimal& multiplier) {
  return MarketTrade{time_from_ms_text(t.ts).value_or(DateTime()), t.px, t.sz * multiplier,
                     t.side == "sell"};
}

MarketTrade trade_from_push(const okx_records::TradeData& t, const Decimal& multiplier) {
  return MarketTrade{time_from_ms_text(t.ts).value_or(DateTime()), t.px, t.sz * multiplier,
                     t.side == "sell"};
}

Awaitable<ApiResult<Decimal>> fetch_last_price_body(MarketClient client, std::string inst_id) {
  auto op = okx::fetch_ticker(std::move(client), std::move(inst_id));
  auto ticker = co_await std::move(op);
  if (!ticker) co_return std::unexpected(box(std::move(ticker.error())));
  if (!ticker->last) co_return std::unexpected(ErrorBox::from_text("OKX: no last price"));
  co_return *ticker->last;
}

Awaitable<ApiResult<std::vector<MarketTrade>>> fetch_recent_trades_body(MarketClient client,
                                                                        std::string inst_id,
                                                                        std::uint32_t limit,
                                                                        Decimal multiplier) {
  auto op = okx::fetch_trades(std::move(client), std::move(inst_id), limit);
  auto trades = co_await std::move(op);
  if (!trades) co_return std::unexpected(box(std::move(trades.error())));
  std::vector<MarketTrade> out;
  out.reserve(trades->size());
  for (const auto& t : *trades) {
    if (!time_from_ms_text(t.ts)) continue;  // a trade without a time is no trade to show
    out.push_back(trade_from_public(t, multiplier));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const MarketTrade& a, const MarketTrade& b) { return a.time < b.time; });
  co_return out;
}

Awaitable<ApiResult<std::vector<Candle>>> fetch_kline_history_body(
    MarketClient client, std::string inst_id, TimeFrame tf, DateTime end, std::uint32_t limit,
    Decimal multiplier) {
  auto bar = okx_bar(tf);
  if (!bar) co_return std::unexpected(ErrorBox::from_text(unsupported_time_frame_text(tf)));
  std::map<std::int64_t, Candle> by_open;
  std::optional<std::int64_t> after = end.timestamp_millis();
  // history-candles serves 100 a page; walk back until enough or nothing older.
  for (int page = 0; page < 50 && by_open.size() < limit; ++page) {
    auto op = okx::fetch_history_candles(client, inst_id, *bar, after,
                                         okx::kMaxHistoryCandlesPerPage);
    auto rows = co_await std::move(op);
    if (!rows) co_return std::unexpected(box(std::move(rows.error())));
    if (rows->empty()) break;
    std::int64_t oldest = after.value_or(0);
    for (const auto& row : *rows) {
      oldest = std::min(oldest, row.ts);
      if (auto c = candle_from_row(row, tf, multiplier); c && c->open_time < end) {
        by_open.insert_or_assign(row.ts, *c);
      }
    }
    if (after && oldest >= *after) break;
    after = oldest;
  }
  std::vector<Candle> out;
  for (auto& [ts, c] : by_open) out.push_back(c);
  if (out.size() > limit) out.erase(out.begin(), out.end() - limit);
  co_return out;
}

Awaitable<ApiResult<std::vector<Ticker>>> fetch_tickers_body(MarketClient client, MarketType market) {
  auto type = market == MarketType::Spot ? okx::OkxInstType::Spot : okx::OkxInstType::Swap;
  auto op = okx::fetch_tickers(std::move(client), type);
  auto tickers = co_await std::move(op);
  if (!tickers) co_return std::unexpected(box(std::move(tickers.error())));
  std::vector<Ticker> out;
  out.reserve(tickers->size());
  for (const auto& t : *tickers) {
    Ticker x;
    x.symbol = okx_symbol_name(symbol_from_okx_inst_id(t.inst_id, market));
    x.last_price = t.last.value_or(Decimal());
    if (t.open24h && !t.open24h->is_zero() && t.last) {
      x.price_change_percent = ((*t.last - *t.open24h) / *t.open24h * Decimal(100)).round_dp(2);
    }
    // For spot vol24h is in base units and volCcy24h in quote; swaps count contracts in vol24h
    // and the base currency in volCcy24h.
    if (market == MarketType::Spot) {
      x.volume = t.vol24h.value_or(Decimal());
      x.quote_volume = t.vol_ccy24h.value_or(Decimal());
    } else {
      x.volume = t.vol_ccy24h.value_or(Decimal());
      x.quote_volume = x.volume * x.last_price;
    }
    x.high = t.high24h;
    x.low = t.low24h;
    out.push_back(std::move(x));
  }
  co_return out;
}

Awaitable<ApiResult<std::optional<FundingRate>>> fetch_funding_rate_body(MarketClient client,
                                                                         std::string symbol,
                                                                         std::string inst_id) {
  auto op = okx::fetch_funding_rate(std::move(client), std::move(inst_id));
  auto rate = co_await std::move(op);
  if (!rate) co_return std::unexpected(box(std::move(rate.error())));
  FundingRate out;
  out.symbol = std::move(symbol);
  out.rate = rate->funding_rate;
  out.next_funding_time = time_from_ms_text(
      rate->next_funding_time.empty() ? rate->funding_time : rate->next_funding_time);
  co_return std::optional<FundingRate>(std::move(out));
}

Awaitable<ApiResult<std::vector<LeverageBracket>>> fetch_leverage_brackets_body(
    MarketClient client, std::string inst_family, Decimal multiplier) {
  auto op = okx::fetch_position_tiers(std::move(client), std::move(inst_family));
  auto tiers = co_await std::move(op);
  if (!tiers) co_return std::unexpected(box(std::move(tiers.error())));
  std::vector<LeverageBracket> out;
  for (const auto& t : *tiers) {
    LeverageBracket b;
    b.bracket = static_cast<std::uint32_t>(okx_records::parse_i64_text(t.tier).value_or(0));
    b.max_leverage = static_cast<std::uint32_t>(t.max_lever.floor().to_i64().value_or(0));
    b.notional_floor = t.min_sz * multiplier;
    b.notional_cap = t.max_sz * multiplier;
    out.push_back(b);
  }
  co_return out;
}

}  // namespace vantrell::core::exchanges::okx_api
