// Binance stream throughput on recorded frames: depth diffs decoded (the connector's reader)
// and applied through the book driver as the order-book stream does (slot lock, sequence
// check, book change alerts, redraw flag), and aggregated trades decoded into the tape.
// depth_frames.jsonl (next to this file, written by make_depth_frames.py) holds one spot
// snapshot of 500 levels a side and 400 diffs in sequence.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/serde/serde.h"
#include "core/alerts/after_change_hook.h"
#include "core/alerts/trade_alerts.h"
#include "core/exchanges/binance_api/order_book.h"
#include "core/exchanges/common/depth_stream.h"
#include "core/stream/control.h"
#include "exchanges/binance/records/market.h"

namespace {

namespace ob = vantrell::core::order_book;
namespace records = vantrell::exchanges::binance::records;
namespace binance_api = vantrell::core::exchanges::binance_api;
using vantrell::Decimal;

struct Recorded {
  std::string snapshot;
  std::vector<std::string> diffs;
  std::size_t bytes = 0;
};

const Recorded& recorded() {
  static const Recorded frames = [] {
    Recorded out;
    std::ifstream in(std::string(VANTRELL_SOURCE_DIR) + "/bench/binance/depth_frames.jsonl");
    std::string line;
    if (std::getline(in, line)) out.snapshot = line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      out.bytes += line.size();
      out.diffs.push_back(std::move(line));
    }
    return out;
  }();
  return frames;
}

ob::OrderBookState make_book() {
  vantrell::core::market::Symbol sym;
  sym.symbol = "BTCUSDT";
  sym.price_precision = Decimal::parse_or_panic("0.01");
  ob::OrderBookSettings settings;
  settings.max_depth = 60;
  return *ob::order_book_new(sym, settings);
}

// Reading one frame as the connector does (the untagged market message).
void BM_DepthDecode(benchmark::State& st) {
  const auto& frames = recorded();
  if (frames.diffs.empty()) return st.SkipWithError("bench/binance/depth_frames.jsonl missing");
  std::size_t i = 0;
  for (auto _ : st) {
    auto read = records::read_public_data(frames.diffs[i]);
    benchmark::DoNotOptimize(read);
    if (++i == frames.diffs.size()) i = 0;
  }
  st.SetItemsProcessed(st.iterations());
  st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) *
                       static_cast<std::int64_t>(frames.bytes / frames.diffs.size()));
  st.counters["msgs/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DepthDecode);

// Decode and apply: each pass over the recording starts from its snapshot (part of the
// timing, one per 400 diffs), as a resync would.
void BM_DepthDecodeAndApply(benchmark::State& st) {
  const auto& frames = recorded();
  if (frames.diffs.empty()) return st.SkipWithError("bench/binance/depth_frames.jsonl missing");
  vantrell::core::alerts::install_book_change_alerts();
  auto snapshot_record = vantrell::from_json<records::OrderBook>(frames.snapshot);
  if (!snapshot_record) return st.SkipWithError("snapshot does not read");
  const ob::DepthMessage snapshot = binance_api::depth_snapshot_message(*snapshot_record);
  auto control = vantrell::core::stream::new_stream_control<std::optional<ob::OrderBookState>>();
  vantrell::core::exchanges::common::DepthBookDriver driver(
      control, make_book(),
      binance_api::depth_sync_policy(vantrell::core::market::MarketType::Spot));
  (void)driver.on_connected();
  (void)driver.on_snapshot(snapshot);
  std::size_t i = 0;
  std::int64_t applied = 0;
  for (auto _ : st) {
    if (i == frames.diffs.size()) {
      i = 0;
      (void)driver.on_snapshot(snapshot);
    }
    auto read = records::read_public_data(frames.diffs[i++]);
    if (!read) return st.SkipWithError("a diff does not read");
    const auto* update = std::get_if<records::OrderBookUpdate>(&*read);
    if (!update) continue;
    benchmark::DoNotOptimize(driver.on_update(binance_api::depth_update_message(*update)));
    ++applied;
  }
  control.take_updated();
  {
    auto slot = control.slot->lock();
    if (!slot.value() || slot.value()->sync_state != 0) st.SkipWithError("book out of sync");
  }
  st.SetItemsProcessed(applied);
  st.counters["msgs/s"] =
      benchmark::Counter(static_cast<double>(applied), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DepthDecodeAndApply);

std::vector<std::string> agg_trade_frames(std::size_t n) {
  std::mt19937_64 rng(17);
  std::vector<std::string> out;
  out.reserve(n);
  std::int64_t t = 1'702'800'000'000;
  std::int64_t cents = 4'325'000;
  for (std::size_t i = 0; i < n; ++i) {
    t += static_cast<std::int64_t>(rng() % 40);
    cents += static_cast<std::int64_t>(rng() % 7) - 3;
    out.push_back(fmt::format(
        R"({{"e":"aggTrade","E":{},"s":"BTCUSDT","a":{},"p":"{}.{:02}","q":"0.{:05}","f":{},"l":{},"T":{},"m":{},"M":true}})",
        t + 1, 100000 + i, cents / 100, cents % 100, 1 + rng() % 50000, 200000 + i * 2,
        200001 + i * 2, t, rng() % 2 == 0 ? "true" : "false"));
  }
  return out;
}

// Aggregated trades decoded and recorded into the live book's tape (the trades stream's path:
// slot lock, trade alerts, tape, cluster ring when present).
void BM_AggTradesIntoTape(benchmark::State& st) {
  static const auto frames = agg_trade_frames(20000);
  auto control = vantrell::core::stream::new_stream_control<std::optional<ob::OrderBookState>>();
  {
    auto slot = control.slot->lock();
    slot.value() = make_book();
    slot.value()->settings.trades.values_in = ob::CurrencyType::Quote;
    slot.set_status(vantrell::core::stream::StreamStatus::Live);
  }
  std::size_t i = 0;
  for (auto _ : st) {
    auto read = records::read_public_data(frames[i]);
    if (++i == frames.size()) i = 0;
    if (!read) return st.SkipWithError("a trade does not read");
    const auto* trade = std::get_if<records::MarketAggTrade>(&*read);
    if (!trade) return st.SkipWithError("not an aggregated trade");
    const ob::MarketTrade print{trade->time, trade->price, trade->qty, trade->buyer_is_maker};
    {
      auto slot = control.slot->lock();
      vantrell::core::alerts::check_trade_alerts(*slot.value(), print);
    }
    control.raise_updated();
  }
  st.SetItemsProcessed(st.iterations());
  st.counters["trades/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AggTradesIntoTape);

}  // namespace
