// Candle merges per stream message and number printing throughput.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/time_delta.h"
#include "core/format/number_format.h"
#include "core/market/chart_series.h"

namespace {

using namespace vantrell;
using namespace vantrell::core::market;

Candle minute_candle(DateTime open, const Decimal& price, const Decimal& volume) {
  Candle c;
  c.open_time = open;
  c.close_time = open + TimeDelta::seconds(60) - TimeDelta::milliseconds(1);
  c.open = c.high = c.low = c.close = price;
  c.volume = volume;
  c.quote_volume = price * volume;
  return c;
}

ChartSeries make_series(std::size_t history) {
  std::vector<Candle> candles;
  DateTime open = *DateTime::from_timestamp(1'714'557'600);
  for (std::size_t i = 0; i <= history; ++i) {
    candles.push_back(minute_candle(open, Decimal::with_scale(6'500'000 + (i % 97), 2),
                                    Decimal::with_scale(1234, 3)));
    open = open + TimeDelta::seconds(60);
  }
  auto s = build_chart_series(std::move(candles), Symbol{}, 1, TimeUnit::Minute);
  s->pending.reset();
  return std::move(*s);
}

// A live kline update inside the current bucket (the common message), folded into the series'
// pending update as the stream does it.
void BM_KlineMergeSameBucket(benchmark::State& state) {
  ChartSeries s = make_series(1000);
  Candle incoming = s.current;
  std::int64_t step = 0;
  for (auto _ : state) {
    incoming.volume = Decimal::with_scale(1234 + ++step, 3);
    incoming.close = Decimal::with_scale(6'500'000 + (step % 50), 2);
    benchmark::DoNotOptimize(merge_kline_into_series(s, incoming));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KlineMergeSameBucket);

// A trade inside the current bucket.
void BM_TradeMergeSameBucket(benchmark::State& state) {
  ChartSeries s = make_series(1000);
  CandleTrade t{s.current.open_time + TimeDelta::seconds(30), Decimal::with_scale(6'500'010, 2),
                Decimal::with_scale(5, 3)};
  for (auto _ : state) {
    benchmark::DoNotOptimize(merge_trade_into_series(s, t));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TradeMergeSameBucket);

// Every message opens the next bucket (a rollover per message, the GUI taking each update).
void BM_KlineMergeRollover(benchmark::State& state) {
  ChartSeries s = make_series(1000);
  Candle incoming = s.current;
  for (auto _ : state) {
    incoming.open_time = incoming.open_time + TimeDelta::seconds(60);
    incoming.close_time = incoming.close_time + TimeDelta::seconds(60);
    benchmark::DoNotOptimize(merge_kline_into_series(s, incoming));
    s.pending.reset();
    if (s.history.size() > 100'000) {
      state.PauseTiming();
      s.history.resize(1000);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KlineMergeRollover);

std::vector<Decimal> sample_values() {
  std::vector<Decimal> v;
  for (int i = 0; i < 256; ++i) {
    v.push_back(Decimal::with_scale(static_cast<std::int64_t>(i) * 7'919'123 + 17, i % 9));
  }
  return v;
}

void BM_FormatDecimalText(benchmark::State& state) {
  const auto values = sample_values();
  std::vector<std::string> texts;
  for (const auto& d : values) texts.push_back(d.to_string());
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::format::format_decimal_text(texts[i++ & 255]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDecimalText);

void BM_FormatAmountText(benchmark::State& state) {
  const auto values = sample_values();
  const bool compact = state.range(0) != 0;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::format::format_amount_text(values[i++ & 255], compact));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatAmountText)->Arg(0)->Arg(1);

void BM_CompactSmallPriceText(benchmark::State& state) {
  const std::string text = "0.0000123456";
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::format::compact_small_price_text(text));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompactSmallPriceText);

}  // namespace
