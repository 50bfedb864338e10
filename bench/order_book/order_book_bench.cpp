// The order-book hot paths on the shared depth frames (bench/support/depth_frames.h: 100,000
// Binance-style frames of 50 levels on a book of about 10,000 levels), in one run so the
// figures compare: a bare simdjson parse of the frames, the connector's decode, the apply,
// decode and apply together, and with the large-volume alert on; each in frames and levels per
// second, and as a share of the bare parse (`of_bare`). Then trades per second through the
// tape and the cluster bars, and ladder views per second.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <time.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/support/depth_frames.h"
#include "core/alerts/after_change_hook.h"
#include "core/exchanges/binance_api/order_book.h"
#include "exchanges/binance/records/market_frames.h"
#include "core/order_book/cluster.h"
#include "core/order_book/sequence.h"
#include "core/order_book/tape.h"
#include "core/order_book/view.h"

namespace ob = vantrell::core::order_book;
using vantrell::Decimal;

namespace {

namespace records = vantrell::exchanges::binance::records;
namespace binance_api = vantrell::core::exchanges::binance_api;
using vantrell::bench::depth_frames;

// CPU time of this thread, for the figures set beside the bare parse.
class Stopwatch {
 public:
  void start() { started_ = now(); }
  void stop() { total_ += now() - started_; }
  double seconds() const { return total_; }

 private:
  static double now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
  double started_ = 0;
  double total_ = 0;
};

// Frames per second of the bare parse in this run; 0 until it has run.
double g_bare_frames_per_second = 0;

void set_frame_counters(benchmark::State& st, std::int64_t frames, std::int64_t levels,
                        const Stopwatch& watch) {
  st.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  st.counters["levels/s"] =
      benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
  if (watch.seconds() > 0 && g_bare_frames_per_second > 0) {
    st.counters["of_bare"] =
        static_cast<double>(frames) / watch.seconds() / g_bare_frames_per_second;
  }
}

// The frames decoded once, outside any timed loop, with simdjson on-demand.
const std::vector<ob::DepthMessage>& frames() {
  static const std::vector<ob::DepthMessage> all = [] {
    std::vector<ob::DepthMessage> out;
    const auto& text = depth_frames();
    if (!text.error.empty()) return out;
    simdjson::ondemand::parser parser;
    auto read_side = [](simdjson::ondemand::array arr, std::vector<ob::PriceQty>& side) {
      for (auto level : arr) {
        auto pair = level.get_array();
        auto it = pair.begin();
        std::string_view p = (*it).get_string();
        ++it;
        std::string_view q = (*it).get_string();
        side.push_back({*Decimal::parse(p), *Decimal::parse(q)});
      }
    };
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      auto doc = parser.iterate(text.text.data() + text.offsets[i], text.frame(i).size(),
                                text.capacity(i));
      ob::DepthMessage m;
      const std::uint64_t first = doc["U"].get_uint64();
      const std::uint64_t last = doc["u"].get_uint64();
      m.sequence = ob::seq::Range{first, last};
      read_side(doc["b"].get_array(), m.bids);
      read_side(doc["a"].get_array(), m.asks);
      out.push_back(std::move(m));
    }
    return out;
  }();
  return all;
}

ob::OrderBookState make_book(bool large_volume) {
  vantrell::core::market::Symbol sym;
  sym.symbol = "BTCUSDT";
  sym.price_precision = Decimal::parse_or_panic("0.01");
  ob::OrderBookSettings settings;
  settings.max_depth = 60;
  settings.display.large_volume_1 = Decimal(4);
  settings.display.large_volume_1_alert = large_volume;
  return *ob::order_book_new(sym, settings);
}

// The first quarter of the frames brings a book to its working size (about 10,000 levels)
// outside the timing.
std::size_t warm_frames() {
  return frames().size() / 4;
}

ob::OrderBookState warm_book(bool large_volume) {
  auto book = make_book(large_volume);
  const auto& all = frames();
  for (std::size_t i = 0; i < warm_frames(); ++i) (void)ob::order_book_apply_update(book, all[i]);
  return book;
}

// Reads frame i with the Binance connector's reader into the update the book applies.
// As the stream does, the record's level lists go back to the reader and the update's lists
// come from the spares the applied updates were given back to (level_buffers()).
ob::DepthLevelBuffers& level_buffers() {
  static ob::DepthLevelBuffers buffers;
  return buffers;
}

std::optional<ob::DepthMessage> connector_decode(std::size_t i) {
  // The market stream's reader, as a connection reads its frames.
  static records::MarketFrameReader reader;
  auto read = reader.read_public_data(depth_frames().frame(i));
  if (!read) return std::nullopt;
  const auto* update = std::get_if<records::OrderBookUpdate>(&*read);
  if (!update) return std::nullopt;
  auto msg = binance_api::depth_update_message(*update, &level_buffers());
  reader.recycle(std::move(*read));
  return msg;
}

// The baseline: simdjson on-demand over the same frames, the ids and every price and
// quantity read, no book.
void BM_DepthBareParse(benchmark::State& st) {
  const auto& text = depth_frames();
  if (!text.error.empty()) return st.SkipWithError(text.error.c_str());
  simdjson::ondemand::parser parser;
  std::size_t i = 0;
  std::int64_t frames_done = 0, levels_done = 0;
  std::size_t sink = 0;
  Stopwatch watch;
  watch.start();
  for (auto _ : st) {
    auto doc = parser.iterate(text.text.data() + text.offsets[i], text.frame(i).size(),
                              text.capacity(i));
    sink += doc["U"].get_uint64().value_unsafe();
    sink += doc["u"].get_uint64().value_unsafe();
    for (const char* key : {"b", "a"}) {
      for (auto level : doc[key].get_array()) {
        auto pair = level.get_array();
        auto it = pair.begin();
        sink += std::string_view((*it).get_string()).size();
        ++it;
        sink += std::string_view((*it).get_string()).size();
      }
    }
    levels_done += text.levels[i];
    ++frames_done;
    if (++i == text.size()) i = 0;
  }
  watch.stop();
  benchmark::DoNotOptimize(sink);
  if (watch.seconds() > 0) g_bare_frames_per_second = static_cast<double>(frames_done) / watch.seconds();
  set_frame_counters(st, frames_done, levels_done, watch);
}
BENCHMARK(BM_DepthBareParse);

// Decoding alone, with the connector's reader: one frame into the update the book applies.
void BM_DepthDecode(benchmark::State& st) {
  const auto& text = depth_frames();
  if (!text.error.empty()) return st.SkipWithError(text.error.c_str());
  std::size_t i = 0;
  std::int64_t frames_done = 0, levels_done = 0;
  Stopwatch watch;
  watch.start();
  for (auto _ : st) {
    auto msg = connector_decode(i);
    if (!msg) return st.SkipWithError("a frame does not read");
    benchmark::DoNotOptimize(msg);
    level_buffers().give(std::move(*msg));
    levels_done += text.levels[i];
    ++frames_done;
    if (++i == text.size()) i = 0;
  }
  watch.stop();
  set_frame_counters(st, frames_done, levels_done, watch);
}
BENCHMARK(BM_DepthDecode);

// Applying: frames decoded beforehand, applied in order to a book brought to its working size
// (as in the program, every applied frame ends with the book change alerts; the argument turns
// the large-volume check on). `decode` reads each frame with the connector's reader inside the
// timing first.
void depth_apply(benchmark::State& st, bool decode) {
  const auto& text = depth_frames();
  if (!text.error.empty()) return st.SkipWithError(text.error.c_str());
  const auto& all = frames();
  const bool large_volume = st.range(0) != 0;
  vantrell::core::alerts::install_book_change_alerts();
  auto book = warm_book(large_volume);
  const std::size_t bids = book.bids.size(), asks = book.asks.size();
  std::size_t i = warm_frames();
  std::int64_t frames_done = 0, levels_done = 0;
  Stopwatch watch;
  watch.start();
  for (auto _ : st) {
    if (i == all.size()) {
      st.PauseTiming();
      watch.stop();
      book = warm_book(large_volume);
      i = warm_frames();
      watch.start();
      st.ResumeTiming();
    }
    if (decode) {
      auto msg = connector_decode(i);
      if (!msg) return st.SkipWithError("a frame does not read");
      benchmark::DoNotOptimize(ob::order_book_apply_update(book, *msg));
      level_buffers().give(std::move(*msg));
    } else {
      benchmark::DoNotOptimize(ob::order_book_apply_update(book, all[i]));
    }
    levels_done += text.levels[i];
    ++frames_done;
    ++i;
  }
  watch.stop();
  if (book.sync_state == 2 || book.sync_state == 3) st.SkipWithError("book out of sequence");
  set_frame_counters(st, frames_done, levels_done, watch);
  st.counters["bid_levels"] = static_cast<double>(bids);
  st.counters["ask_levels"] = static_cast<double>(asks);
}

void BM_DepthApply(benchmark::State& st) {
  depth_apply(st, false);
}
BENCHMARK(BM_DepthApply)->Arg(0)->Arg(1)->ArgName("large_volume_check");

void BM_DepthDecodeAndApply(benchmark::State& st) {
  depth_apply(st, true);
}
BENCHMARK(BM_DepthDecodeAndApply)->Arg(0)->Arg(1)->ArgName("large_volume_check");

// The side container alone against std::map, on the same 50-level frames, to keep the choice
// of layout honest.
template <class Side>
void apply_side(Side& side, const ob::DepthMessage& m) {
  for (const auto& l : m.bids) {
    if (l.qty.is_zero()) {
      side.erase(l.price);
    } else {
      side.insert_or_assign(l.price, ob::BookLevel{1, l.qty});
    }
  }
}

void BM_SideLayout_PriceMap(benchmark::State& st) {
  const auto& all = frames();
  if (all.empty()) return st.SkipWithError("no frames");
  ob::PriceMap<ob::BookLevel> side;
  std::size_t i = 0;
  for (auto _ : st) {
    apply_side(side, all[i]);
    i = (i + 1) % all.size();
  }
  st.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SideLayout_PriceMap);

void BM_SideLayout_StdMap(benchmark::State& st) {
  const auto& all = frames();
  if (all.empty()) return st.SkipWithError("no frames");
  std::map<Decimal, ob::BookLevel> side;
  std::size_t i = 0;
  for (auto _ : st) {
    apply_side(side, all[i]);
    i = (i + 1) % all.size();
  }
  st.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SideLayout_StdMap);

std::vector<ob::MarketTrade> make_trades(std::size_t n) {
  std::mt19937_64 rng(11);
  std::vector<ob::MarketTrade> out;
  out.reserve(n);
  auto t = *vantrell::DateTime::from_timestamp(1'700'000'000);
  std::int64_t cents = 6'500'000;
  for (std::size_t i = 0; i < n; ++i) {
    t += vantrell::TimeDelta::milliseconds(static_cast<std::int64_t>(rng() % 40));
    cents += static_cast<std::int64_t>(rng() % 7) - 3;
    out.push_back({t, *Decimal::from_i128_with_scale(cents, 2),
                   *Decimal::from_i128_with_scale(static_cast<std::int64_t>(1 + rng() % 50000), 5),
                   rng() % 2 == 0});
  }
  return out;
}

void BM_TradesTapeAndClusters(benchmark::State& st) {
  const auto trades = make_trades(200000);
  auto book = make_book(false);
  book.settings.trades.values_in = ob::CurrencyType::Quote;
  book.cluster = *ob::cluster_new(book.symbol, 10, book.settings.cluster);
  std::size_t i = 0;
  for (auto _ : st) {
    const auto& t = trades[i];
    ob::push_recent_trade(*book.cluster, t);
    ob::tape_add_trade(book, t);
    if (++i == trades.size()) i = 0;
  }
  st.counters["trades/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TradesTapeAndClusters);

void BM_LadderView(benchmark::State& st) {
  const auto& all = frames();
  if (all.empty()) return st.SkipWithError("no frames");
  auto book = make_book(false);
  for (std::size_t i = 0; i < all.size() / 2; ++i) (void)ob::order_book_apply_update(book, all[i]);
  order_book_set_step(book, 10);
  for (const auto& t : make_trades(500)) ob::tape_add_trade(book, t);
  book.tape_changed = true;
  for (auto _ : st) {
    book.changed = true;
    benchmark::DoNotOptimize(ob::order_book_take_view(book));
  }
  st.counters["views/s"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
  st.counters["rows"] = static_cast<double>(book.ladder_rows);
}
BENCHMARK(BM_LadderView);

}  // namespace
