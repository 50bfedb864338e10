// Bybit stream throughput: Bybit-form depth frames (bybit_depth_frames.py, the shared frames'
// levels in Bybit's wire form) decoded with the connector's records and applied through the
// book driver as the order-book stream does, with the same harness as Binance's.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/support/depth_frames.h"
#include "base/serde/serde.h"
#include "core/alerts/after_change_hook.h"
#include "core/exchanges/bybit_api/order_book.h"
#include "core/exchanges/common/depth_stream.h"
#include "core/stream/control.h"
#include "exchanges/bybit/records/ws.h"

namespace {

namespace ob = vantrell::core::order_book;
namespace records = vantrell::exchanges::bybit::records;
namespace bybit_api = vantrell::core::exchanges::bybit_api;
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

// The public connection's reader: every frame as the union of the public endpoint.
std::optional<ob::DepthMessage> decode(std::size_t i) {
  auto read = records::read_public_frame(depth_frames().frame(i));
  if (!read) return std::nullopt;
  const auto* data = std::get_if<records::PublicDataExt>(&*read);
  if (!data) return std::nullopt;
  return bybit_api::depth_message(*data);
}

struct Start {
  ob::DepthMessage snapshot;
  std::size_t first_frame = 0;
};

// The book the first quarter of the frames builds, as Bybit's snapshot of it.
const Start& start() {
  static const Start s = [] {
    Start out;
    const auto& text = depth_frames();
    if (!text.error.empty()) return out;
    auto book = make_book();
    out.first_frame = text.size() / 4;
    for (std::size_t i = 0; i < out.first_frame; ++i) {
      if (auto msg = decode(i)) {
        if (i == 0) msg->is_snapshot = true;
        (void)ob::order_book_apply_update(book, *msg);
      }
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

void BM_BybitDepthDecode(benchmark::State& st) {
  const auto& text = depth_frames();
  if (!text.error.empty()) return st.SkipWithError(text.error.c_str());
  std::size_t i = 0;
  std::int64_t levels = 0;
  for (auto _ : st) {
    auto msg = decode(i);
    if (!msg) return st.SkipWithError("a frame does not read");
    benchmark::DoNotOptimize(msg);
    levels += text.levels[i];
    if (++i == text.size()) i = 0;
  }
  st.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
  st.counters["levels/s"] =
      benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BybitDepthDecode);

// Decode and apply as the depth stream does: the connector's reader, then the book driver
// (slot lock, the u = last + 1 check, book change alerts, redraw flag). The driver starts from
// a snapshot outside the timing; past the last frame it is given the snapshot again.
void BM_BybitDepthStreamDecodeAndApply(benchmark::State& st) {
  const auto& text = depth_frames();
  if (!text.error.empty()) return st.SkipWithError(text.error.c_str());
  const Start& from = start();
  vantrell::core::alerts::install_book_change_alerts();
  auto control = vantrell::core::stream::new_stream_control<std::optional<ob::OrderBookState>>();
  vantrell::core::exchanges::common::DepthBookDriver driver(control, make_book(),
                                                            bybit_api::bybit_sync_policy());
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
    auto msg = decode(i);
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
BENCHMARK(BM_BybitDepthStreamDecodeAndApply);

}  // namespace
