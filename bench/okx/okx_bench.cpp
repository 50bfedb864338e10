// OKX order-book throughput: frames in OKX's own wire format ("books" pushes with sequence ids
// and checksums, written by okx_depth_frames.py beside this file) decoded with the connector's
// reader and applied as the order-book stream does (checksum of the levels as written, then
// the book driver with OKX's sequence rule). The snapshot frame is applied outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/alerts/after_change_hook.h"
#include "core/exchanges/common/depth_stream.h"
#include "core/exchanges/okx_api/market_streams.h"
#include "core/stream/control.h"
#include "exchanges/okx/ws/public.h"

namespace {

namespace ob = vantrell::core::order_book;
namespace okx = vantrell::exchanges::okx;
namespace okx_api = vantrell::core::exchanges::okx_api;
using vantrell::Decimal;

constexpr std::size_t kFrames = 20000;

struct Frames {
  std::vector<std::string> lines;
  std::vector<std::uint32_t> levels;
  std::string error;
};

// The frames file in the build folder, written by the generator when missing or short.
const Frames& frames() {
  static const Frames f = [] {
    Frames out;
    const std::filesystem::path file =
        std::filesystem::path(VANTRELL_BENCH_BINARY_DIR) / "okx-depth-frames.jsonl";
    auto load = [&] {
      out.lines.clear();
      std::ifstream in(file);
      for (std::string line; std::getline(in, line);) out.lines.push_back(std::move(line));
    };
    load();
    if (out.lines.size() != kFrames) {
      const std::string tmp = file.string() + ".tmp";
      const std::string command = "python3 '" + std::string(VANTRELL_OKX_FRAMES_SCRIPT) + "' " +
                                  std::to_string(kFrames) + " '" + tmp + "' > /dev/null";
      if (std::system(command.c_str()) != 0) {
        out.error = "the frame generator failed: " + command;
        return out;
      }
      std::filesystem::rename(tmp, file);
      load();
    }
    if (out.lines.size() != kFrames) out.error = "the frames file is incomplete";
    for (const auto& line : out.lines) {
      auto m = okx::parse_public_message(line);
      const auto* push = m && *m ? std::get_if<okx::BookPush>(&**m) : nullptr;
      out.levels.push_back(push ? static_cast<std::uint32_t>(push->book.bids.size() +
                                                            push->book.asks.size())
                                : 0);
    }
    return out;
  }();
  return f;
}

ob::OrderBookState make_book() {
  vantrell::core::market::Symbol sym;
  sym.symbol = "BTCUSDT";
  sym.price_precision = Decimal::parse_or_panic("0.01");
  ob::OrderBookSettings settings;
  settings.max_depth = 60;
  return *ob::order_book_new(sym, settings);
}

// The stream's reader on one frame: the push, its checksum over the levels as written, and
// the book's message.
struct Decoded {
  okx::BookPush push;
  ob::DepthMessage message;
  bool checksum_ok = false;
};

std::optional<Decoded> decode(const std::string& line, okx_api::OkxChecksumBook& checksums) {
  auto m = okx::parse_public_message(line);
  if (!m || !*m) return std::nullopt;
  auto* push = std::get_if<okx::BookPush>(&**m);
  if (!push) return std::nullopt;
  if (!push->is_update) checksums.reset();
  const bool rows = checksums.apply(push->book.bids, push->book.asks);
  const bool ok = rows && push->book.checksum && checksums.checksum() == *push->book.checksum;
  auto msg = okx_api::depth_message_of(push->book, !push->is_update, Decimal(1));
  if (!msg) return std::nullopt;
  return Decoded{std::move(*push), std::move(*msg), ok};
}

void BM_OkxDepthDecode(benchmark::State& st) {
  const auto& f = frames();
  if (!f.error.empty()) return st.SkipWithError(f.error.c_str());
  okx_api::OkxChecksumBook checksums;
  std::size_t i = 0;
  std::int64_t levels = 0;
  for (auto _ : st) {
    auto d = decode(f.lines[i], checksums);
    if (!d || !d->checksum_ok) return st.SkipWithError("a frame does not read or check");
    benchmark::DoNotOptimize(d);
    levels += f.levels[i];
    if (++i == f.lines.size()) i = 0;
  }
  st.counters["frames/s"] = benchmark::Counter(static_cast<double>(st.iterations()),
                                               benchmark::Counter::kIsRate);
  st.counters["levels/s"] = benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OkxDepthDecode);

void BM_OkxDepthStreamDecodeAndApply(benchmark::State& st) {
  const auto& f = frames();
  if (!f.error.empty()) return st.SkipWithError(f.error.c_str());
  vantrell::core::alerts::install_book_change_alerts();
  auto control = vantrell::core::stream::new_stream_control<std::optional<ob::OrderBookState>>();
  bool checksum_ok = true;
  ob::SyncPolicy policy;
  policy.verify = [&checksum_ok](const ob::OrderBookState&, const ob::DepthMessage&) {
    return checksum_ok;
  };
  vantrell::core::exchanges::common::DepthBookDriver driver(control, make_book(), policy);
  okx_api::OkxChecksumBook checksums;
  auto restart = [&] {
    (void)driver.on_connected();
    auto snapshot = decode(f.lines[0], checksums);
    if (snapshot) (void)driver.on_snapshot(snapshot->message);
  };
  restart();
  std::size_t i = 1;
  std::int64_t frames_done = 0, levels = 0;
  for (auto _ : st) {
    if (i == f.lines.size()) {
      st.PauseTiming();
      restart();
      i = 1;
      st.ResumeTiming();
    }
    auto d = decode(f.lines[i], checksums);
    if (!d) return st.SkipWithError("a frame does not read");
    checksum_ok = d->checksum_ok;
    if (driver.on_update(std::move(d->message)) != ob::SyncAction::None) {
      return st.SkipWithError("the book lost its sequence");
    }
    levels += f.levels[i];
    ++frames_done;
    ++i;
  }
  control.take_updated();
  st.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames_done), benchmark::Counter::kIsRate);
  st.counters["levels/s"] = benchmark::Counter(static_cast<double>(levels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OkxDepthStreamDecodeAndApply);

}  // namespace
