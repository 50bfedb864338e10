// Store throughput: a 100,000-entry trade log (the program's record and store) in MessagePack and a window-layout-sized RON
// document, each serialised and parsed in memory and saved and loaded through the store rules
// (temporary file, flush, rename) in a scratch data folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <boost/describe.hpp>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/serde/codecs/date_time.h"
#include "base/serde/codecs/decimal.h"
#include "base/serde/record.h"
#include "base/serde/serde.h"
#include "base/time/date_time.h"
#include "core/market/exchange.h"
#include "core/storage/io.h"
#include "core/storage/logs/trade_log.h"

namespace {

namespace fs = std::filesystem;
using vantrell::DateTime;
using vantrell::Decimal;
using vantrell::Format;
using vantrell::core::market::Exchange;
using vantrell::core::market::ExchangeName;
using vantrell::core::market::MarketType;
namespace storage = vantrell::core::storage;

// ---- the trade log ------------------------------------------------------------------------

// The program's own trade-log record and store ("data/trade_log.msgpack").
using vantrell::core::storage::logs::TradeLogEntry;
using vantrell::core::storage::logs::TradeSide;
using TradeLog = vantrell::core::storage::logs::TradeLogFile;

TradeLog make_trade_log() {
  TradeLog log;
  log.entries.resize(100'000);
  for (std::size_t i = 0; i < log.entries.size(); ++i) {
    auto& e = log.entries[i];
    e.exchange = Exchange{i % 3 ? ExchangeName::Binance : ExchangeName::Bybit,
                          i % 2 ? MarketType::Futures : MarketType::Spot};
    e.api_key = "k3yAbCdEfGhIjKlMnOpQ";
    e.order_id = std::to_string(9'000'000'000 + i);
    e.symbol = i % 5 ? "BTCUSDT" : "ETHUSDT";
    e.quote_asset = "USDT";
    e.price = Decimal::from_str("64250.5").value() + Decimal(static_cast<std::int64_t>(i % 1000));
    e.qty = Decimal::from_str("0.001").value() * Decimal(static_cast<std::int64_t>(i % 17 + 1));
    e.pnl = Decimal::from_str(i % 2 ? "-1.25" : "3.5").value();
    e.fee = Decimal::from_str("0.0213").value();
    e.side = i % 2 ? TradeSide::Sell : TradeSide::Buy;
    e.time = DateTime::from_timestamp_nanos(1'700'000'000'000'000'000 +
                                            static_cast<std::int64_t>(i) * 1'250'000'000);
  }
  return log;
}

// ---- a window layout ----------------------------------------------------------------------

enum class PaneKind { OrderBook, Chart, Trades, Positions, Orders, Balances, Screener };
BOOST_DESCRIBE_ENUM(PaneKind, OrderBook, Chart, Trades, Positions, Orders, Balances, Screener)
inline void serde_record(vantrell::serde::EnumBuilder<PaneKind>& e) {
  e.name("PaneKind");
}

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};
BOOST_DESCRIBE_STRUCT(Rect, (), (x, y, w, h))
inline void serde_record(vantrell::serde::RecordBuilder<Rect>& r) {
  r.name("Rect");
}

struct Pane {
  std::uint64_t id = 0;
  PaneKind kind = PaneKind::OrderBook;
  Rect rect;
  std::optional<Exchange> exchange;
  std::optional<std::string> symbol;
  std::optional<std::string> connection;
  Decimal price_step;
  std::vector<Decimal> volumes;
  std::map<std::string, bool> columns;
  std::optional<std::string> time_frame;
  bool linked = false;
};
BOOST_DESCRIBE_STRUCT(Pane, (),
                      (id, kind, rect, exchange, symbol, connection, price_step, volumes, columns,
                       time_frame, linked))
inline void serde_record(vantrell::serde::RecordBuilder<Pane>& r) {
  r.name("Pane");
}

struct Tab {
  std::string name;
  std::vector<Pane> panes;
  std::optional<std::uint64_t> focused;
};
BOOST_DESCRIBE_STRUCT(Tab, (), (name, panes, focused))
inline void serde_record(vantrell::serde::RecordBuilder<Tab>& r) {
  r.name("Tab");
}

struct Window {
  Rect frame;
  bool maximized = false;
  std::vector<Tab> tabs;
  std::uint64_t active = 0;
};
BOOST_DESCRIBE_STRUCT(Window, (), (frame, maximized, tabs, active))
inline void serde_record(vantrell::serde::RecordBuilder<Window>& r) {
  r.name("Window");
}

struct Windows {
  std::vector<Window> windows;
};
BOOST_DESCRIBE_STRUCT(Windows, (), (windows))
inline void serde_record(vantrell::serde::RecordBuilder<Windows>& r) {
  r.name("Windows");
}

// Two windows of six tabs with twelve panes each: a large but real working layout.
Windows make_layout() {
  Windows ws;
  std::uint64_t id = 1;
  for (int w = 0; w < 2; ++w) {
    Window win{Rect{0, 0, 2560, 1440}, w == 0, {}, 0};
    for (int t = 0; t < 6; ++t) {
      Tab tab{"Tab " + std::to_string(t + 1), {}, std::nullopt};
      for (int p = 0; p < 12; ++p) {
        Pane pane;
        pane.id = id++;
        pane.kind = static_cast<PaneKind>(p % 7);
        pane.rect = Rect{static_cast<float>(p % 4) * 0.25f, static_cast<float>(p / 4) * 0.333f,
                         0.25f, 0.333f};
        pane.exchange = Exchange{ExchangeName::Binance, MarketType::Futures};
        pane.symbol = p % 2 ? "BTCUSDT" : "ETHUSDT";
        if (p % 3 == 0) pane.connection = "Main account";
        pane.price_step = Decimal::from_str("0.10").value();
        for (const char* v : {"0.001", "0.01", "0.1", "0.5", "1"}) {
          pane.volumes.push_back(Decimal::from_str(v).value());
        }
        for (const char* c : {"price", "size", "time", "side", "total", "pnl"}) {
          pane.columns[c] = (p + c[0]) % 2 == 0;
        }
        if (pane.kind == PaneKind::Chart) pane.time_frame = "15m";
        tab.panes.push_back(std::move(pane));
      }
      tab.focused = tab.panes.front().id;
      win.tabs.push_back(std::move(tab));
    }
    ws.windows.push_back(std::move(win));
  }
  return ws;
}

// ---- scratch data folder ------------------------------------------------------------------

struct ScratchData {
  ScratchData() {
    std::string tmpl = (fs::temp_directory_path() / "vantrell-bench-stores-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) dir = tmpl;
    ::setenv("VANTRELL_DATA_DIR", dir.c_str(), 1);
  }
  ~ScratchData() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};
ScratchData& scratch() {
  static ScratchData s;
  return s;
}

void set_counters(benchmark::State& state, std::size_t bytes, std::size_t items) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items));
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

// ---- benchmarks -----------------------------------------------------------------------------

void BM_TradeLogWriteMsgPack(benchmark::State& state) {
  const TradeLog log = make_trade_log();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = vantrell::to_bytes(Format::MessagePack, log);
    bytes = out->size();
    benchmark::DoNotOptimize(out);
  }
  set_counters(state, bytes, log.entries.size());
}
BENCHMARK(BM_TradeLogWriteMsgPack)->Unit(benchmark::kMillisecond);

// The same bytes through the trade log's own writer (what the store's save uses).
void BM_TradeLogWriteOwn(benchmark::State& state) {
  const TradeLog log = make_trade_log();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = vantrell::core::storage::logs::encode_trade_log_msgpack(log.entries);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  set_counters(state, bytes, log.entries.size());
}
BENCHMARK(BM_TradeLogWriteOwn)->Unit(benchmark::kMillisecond);

void BM_TradeLogReadMsgPack(benchmark::State& state) {
  const std::string bytes = *vantrell::to_bytes(Format::MessagePack, make_trade_log());
  std::size_t n = 0;
  for (auto _ : state) {
    auto log = vantrell::from_bytes<TradeLog>(Format::MessagePack, bytes);
    if (!log) state.SkipWithError(log.error().to_string().c_str());
    n = log ? log->entries.size() : 0;
    benchmark::DoNotOptimize(log);
  }
  set_counters(state, bytes.size(), n);
}
BENCHMARK(BM_TradeLogReadMsgPack)->Unit(benchmark::kMillisecond);

const storage::Storage<TradeLog>& trade_log_store() {
  scratch();
  return vantrell::core::storage::logs::trade_log_store();
}

// A save through the store rules: serialised, written to the temporary file, flushed to the
// disk (fsync), renamed. Wall time includes the flush.
void BM_TradeLogStoreSave(benchmark::State& state) {
  const auto& store = trade_log_store();
  const TradeLog log = make_trade_log();
  for (auto _ : state) {
    if (auto s = store.save(log); !s) state.SkipWithError(s.error().to_string().c_str());
  }
  set_counters(state, fs::file_size(store.full_path()), log.entries.size());
}
BENCHMARK(BM_TradeLogStoreSave)->Unit(benchmark::kMillisecond)->Iterations(5);

// A load of the file the save wrote (read and parsed).
void BM_TradeLogStoreLoad(benchmark::State& state) {
  const auto& store = trade_log_store();
  const TradeLog log = make_trade_log();
  if (auto s = store.save(log); !s) return state.SkipWithError(s.error().to_string().c_str());
  for (auto _ : state) {
    auto back = store.try_load();
    if (!back) state.SkipWithError(back.error().to_string().c_str());
    benchmark::DoNotOptimize(back);
  }
  set_counters(state, fs::file_size(store.full_path()), log.entries.size());
}
BENCHMARK(BM_TradeLogStoreLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LayoutWriteRon(benchmark::State& state) {
  const Windows layout = make_layout();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto out = vantrell::to_bytes(Format::Ron, layout);
    bytes = out->size();
    benchmark::DoNotOptimize(out);
  }
  set_counters(state, bytes, 1);
}
BENCHMARK(BM_LayoutWriteRon)->Unit(benchmark::kMicrosecond);

void BM_LayoutReadRon(benchmark::State& state) {
  const std::string text = *vantrell::to_bytes(Format::Ron, make_layout());
  for (auto _ : state) {
    auto layout = vantrell::from_bytes<Windows>(Format::Ron, text);
    if (!layout) state.SkipWithError(layout.error().to_string().c_str());
    benchmark::DoNotOptimize(layout);
  }
  set_counters(state, text.size(), 1);
}
BENCHMARK(BM_LayoutReadRon)->Unit(benchmark::kMicrosecond);

void BM_LayoutStoreSaveLoad(benchmark::State& state) {
  scratch();
  const storage::Storage<Windows> store(
      storage::StoreSpec{"state/windows.ron", "Windows state", storage::LoadVariant::Raw, false});
  const Windows layout = make_layout();
  for (auto _ : state) {
    if (auto s = store.save(layout); !s) state.SkipWithError(s.error().to_string().c_str());
    auto back = store.try_load();
    if (!back) state.SkipWithError(back.error().to_string().c_str());
    benchmark::DoNotOptimize(back);
  }
  set_counters(state, fs::file_size(store.full_path()), 1);
}
BENCHMARK(BM_LayoutStoreSaveLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
