// The order-book hot paths: depth updates applied per second (Binance-style frames from
// shared/bench/depth_frames.py, 50 levels each on a book of about 10,000 levels), trades per
// second through the tape and the cluster bars, and ladder views per second.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/alerts/after_change_hook.h"
#include "core/order_book/cluster.h"
#include "core/order_book/sequence.h"
#include "core/order_book/tape.h"
#include "core/order_book/view.h"

namespace ob = vantrell::core::order_book;
using vantrell::Decimal;

namespace {

constexpr std::size_t kFrames = 20000;

std::string frames_path() {
  const auto path = std::filesystem::temp_directory_path() /
                    ("vantrell-depth-frames-" + std::to_string(kFrames) + ".jsonl");
  if (!std::filesystem::exists(path)) {
    const std::string script =
        std::string(VANTRELL_SOURCE_DIR) + "/../shared/bench/depth_frames.py";
    const std::string cmd = "python3 '" + script + "' " + std::to_string(kFrames) + " '" +
                            path.string() + "' > /dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
  }
  return path.string();
}

// The frames decoded once, outside the timed loop, with simdjson on-demand.
const std::vector<ob::DepthMessage>& frames() {
  static const std::vector<ob::DepthMessage> all = [] {
    std::vector<ob::DepthMessage> out;
    const std::string path = frames_path();
    if (path.empty()) return out;
    std::ifstream in(path);
    std::string line;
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
    while (std::getline(in, line)) {
      simdjson::padded_string padded(line);
      auto doc = parser.iterate(padded);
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

// A book brought to its working size by the first frames, so the timed loop is the steady
// state.
void BM_DepthUpdates(benchmark::State& st) {
  const auto& all = frames();
  if (all.empty()) {
    st.SkipWithError("depth frames not available (python3 and shared/bench/depth_frames.py)");
    return;
  }
  const bool large_volume = st.range(0) != 0;
  // Every applied message ends with the book change alerts, as in the program; the argument
  // turns the large-volume check on or off.
  vantrell::core::alerts::install_book_change_alerts();
  auto book = make_book(large_volume);
  const std::size_t warm = all.size() / 4;
  for (std::size_t i = 0; i < warm; ++i) (void)ob::order_book_apply_update(book, all[i]);
  const std::size_t bids = book.bids.size(), asks = book.asks.size();
  std::size_t i = warm;
  std::int64_t applied = 0;
  for (auto _ : st) {
    if (i == all.size()) {
      st.PauseTiming();
      book = make_book(large_volume);
      for (i = 0; i < warm; ++i) (void)ob::order_book_apply_update(book, all[i]);
      st.ResumeTiming();
    }
    benchmark::DoNotOptimize(ob::order_book_apply_update(book, all[i++]));
    ++applied;
  }
  st.counters["updates/s"] =
      benchmark::Counter(static_cast<double>(applied), benchmark::Counter::kIsRate);
  st.counters["levels/s"] =
      benchmark::Counter(static_cast<double>(applied) * 50, benchmark::Counter::kIsRate);
  st.counters["bid_levels"] = static_cast<double>(bids);
  st.counters["ask_levels"] = static_cast<double>(asks);
}
BENCHMARK(BM_DepthUpdates)->Arg(0)->Arg(1)->ArgName("large_volume_check");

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
