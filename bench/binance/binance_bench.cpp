// Binance stream throughput: the shared depth frames (bench/support/depth_frames.h) decoded
// with the connector's reader and applied through the book driver as the order-book stream
// does, and aggregated trades decoded into the tape. Decode alone, apply alone and the bare
// parse they compare with are in bench_order_book.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/support/depth_frames.h"
#include "core/alerts/after_change_hook.h"
#include "core/alerts/trade_alerts.h"
#include "core/exchanges/binance_api/order_book.h"
#include "exchanges/binance/records/market_frames.h"
#include "core/exchanges/common/depth_stream.h"
#include "core/stream/control.h"
#include "exchanges/binance/records/market.h"

namespace {

namespace ob = vantrell::core::order_book;
namespace records = vantrell::exchanges::binance::records;
namespace binance_api = vantrell::core::exchanges::binance_api;
using vantrell::Decimal;

using vantrell::bench::depth_frames;

ob::OrderBookState make_book() {
  vantrell::core::market::Symbol sym;
  sym.symbol = "BTCUSDT";
  sym.price_precision = Decimal::parse_or_panic("0.01");
  ob::OrderBookSettings settings;
  settings.max_depth = 60;
  return *ob::order_book_new(sym, settings);
}

std::optional<ob::DepthMessage> decode(std::size_t i, ob::DepthLevelBuffers* buffers = nullptr) {
  // The market stream's reader, as a connection reads its frames: the record's lists go back
  // to the reader, the message's lists come from the driver's spares.
  static records::MarketFrameReader reader;
  auto read = reader.read_public_data(depth_frames().frame(i));
  if (!read) return std::nullopt;
  const auto* update = std::get_if<records::OrderBookUpdate>(&*read);
  if (!update) return std::nullopt;
  auto msg = binance_api::depth_update_message(*update, buffers);
  reader.recycle(std::move(*read));
  return msg;
}

// The snapshot the timed frames start from: the book that the first quarter of the frames
// builds, as the exchange would send it (its levels and the last id).
struct Start {
  ob::DepthMessage snapshot;
  std::size_t first_frame = 0;
};

const Start& start() {
  static const Start s = [] {
    Start out;
    const auto& text = depth_frames();
    if (!text.error.empty()) return out;
    auto book = make_book();
    out.first_frame = text.size() / 4;
    for (std::size_t i = 0; i < out.first_frame; ++i) {
      if (auto msg = decode(i)) (void)ob::order_book_apply_update(book, *msg);
    }
    out.snapshot.sequence = ob::seq::Single{book.last_update_id.value_or(0)};
    out.snapshot.is_snapshot = true;
    for (auto it = book.bids.end(); it != book.bids.begin();) {
      --it;
      out.snapshot.bids.push_back({it.key(), it.value().qty});
    }
    for (auto it = book.asks.begin(); it != book.asks.end(); ++it) {
      out.snapshot.asks.push_back({it.key(), it.value().qty});
    }
    return out;
  }();
  return s;
}

// Decode and apply as the depth stream does: the connector's reader, then the book driver
// (slot lock, sequence check, book change alerts, redraw flag). The driver starts from a
// snapshot outside the timing; past the last frame it is given the snapshot again, also
// outside the timing.
void BM_DepthStreamDecodeAndApply(benchmark::State& st) {
  const auto& text = depth_frames();
  if (!text.error.empty()) return st.SkipWithError(text.error.c_str());
  const Start& from = start();
  vantrell::core::alerts::install_book_change_alerts();
  auto control = vantrell::core::stream::new_stream_control<std::optional<ob::OrderBookState>>();
  vantrell::core::exchanges::common::DepthBookDriver driver(
      control, make_book(),
      binance_api::depth_sync_policy(vantrell::core::market::MarketType::Spot));
  (void)driver.on_connected();
  (void)driver.on_snapshot(from.snapshot);
  std::size_t i = from.first_frame;
  std::int64_t frames = 0, levels = 0;
  for (auto _ : st) {
    if (i == text.size()) {
      st.PauseTiming();
      i = from.first_frame;
      (void)driver.on_snapshot(from.snapshot);
      st.ResumeTiming();
    }
    auto msg = decode(i, driver.level_buffers().get());
    if (!msg) return st.SkipWithError("a frame does not read");
    benchmark::DoNotOptimize(driver.on_update(std::move(*msg)));
    levels += text.levels[i];
    ++frames;
    ++i;
  }
  control.take_updated();
  {
    auto slot = control.slot->lock();
    if (!slot.value() || slot.value()->sync_state != 0) st.SkipWithError("book out of sync");
  }
  st.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  st.counters["levels/s"] =
      benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DepthStreamDecodeAndApply);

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

// Aggregated trades decoded: by the generic records (arg 0) and by the stream's reader, whose
// hot trade reader takes them (arg 1).
void BM_AggTradeDecode(benchmark::State& st) {
  static const auto frames = agg_trade_frames(20000);
  records::MarketFrameReader reader;
  const bool hot = st.range(0) == 1;
  std::size_t i = 0;
  for (auto _ : st) {
    auto read = hot ? reader.read_public_data(frames[i]) : records::read_public_data(frames[i]);
    if (++i == frames.size()) i = 0;
    if (!read || !std::holds_alternative<records::MarketAggTrade>(*read)) {
      return st.SkipWithError("not an aggregated trade");
    }
    benchmark::DoNotOptimize(read);
  }
  st.SetLabel(hot ? "stream reader" : "generic records");
  st.counters["trades/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AggTradeDecode)->Arg(0)->Arg(1);

// Aggregated trades decoded by the stream's reader and recorded into the live book's tape
// (the trades stream's path: slot lock, trade alerts, tape, cluster ring when present).
void BM_AggTradesIntoTape(benchmark::State& st) {
  static const auto frames = agg_trade_frames(20000);
  auto control = vantrell::core::stream::new_stream_control<std::optional<ob::OrderBookState>>();
  {
    auto slot = control.slot->lock();
    slot.value() = make_book();
    slot.value()->settings.trades.values_in = ob::CurrencyType::Quote;
    slot.set_status(vantrell::core::stream::StreamStatus::Live);
  }
  records::MarketFrameReader reader;
  std::size_t i = 0;
  for (auto _ : st) {
    auto read = reader.read_public_data(frames[i]);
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
