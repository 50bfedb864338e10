// WebSocket frames received per second: a loopback server pushes Binance-style depth updates
// (lines of shared/bench/depth_frames.py, about 1.4 KB each) and a client on WsConnection reads
// them with next(), over plain TCP, over TLS, and as gzip-compressed binary frames that the
// connection inflates. Each iteration is one connection that reads kFramesPerConnection frames;
// the figures include the server's writes, which run on its own thread on the same machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/async/async.h"
#include "base/async/runtime.h"
#include "exchanges/exchange-core/ws/ws_connection.h"
#include "tests/support/test_certificates.h"
#include "tests/support/ws_server.h"

namespace {

using namespace std::chrono_literals;
using vantrell::Awaitable;
using vantrell::exchange_core::WsBinaryFrames;
using vantrell::exchange_core::WsConfig;
using vantrell::exchange_core::WsConnection;
using vantrell::test::ScriptedWsServer;
using vantrell::test::WsAction;
using vantrell::test::WsScript;

constexpr std::size_t kDistinctFrames = 1000;
constexpr std::size_t kFramesPerConnection = 5000;

// One depth update as the exchange sends it, for when python3 or the generator is missing.
constexpr const char* kSampleFrame =
    R"({"e":"depthUpdate","E":1700000000000,"s":"BTCUSDT","U":1001,"u":1005,)"
    R"("b":[["64967.64","0.37978000"],["64956.09","0.00000000"],["64952.24","0.00000000"],)"
    R"(["64958.42","0.45062000"],["64964.46","1.26177000"],["64992.55","0.30991000"]],)"
    R"("a":[["65010.12","0.12000000"],["65023.40","0.00000000"],["65031.77","2.50000000"],)"
    R"(["65044.01","0.84400000"],["65050.00","0.00000000"],["65061.93","1.02000000"]]})";

// The generator's first kDistinctFrames lines, written once into the temporary folder.
const std::vector<std::string>& depth_frames() {
  static const std::vector<std::string> frames = [] {
    std::vector<std::string> out;
    const auto path = std::filesystem::temp_directory_path() /
                      ("vantrell-ws-depth-frames-" + std::to_string(kDistinctFrames) + ".jsonl");
    if (!std::filesystem::exists(path)) {
      const std::string script =
          std::string(VANTRELL_SOURCE_DIR) + "/../shared/bench/depth_frames.py";
      const std::string cmd = "python3 '" + script + "' " + std::to_string(kDistinctFrames) +
                              " '" + path.string() + "' > /dev/null 2>&1";
      if (std::system(cmd.c_str()) != 0) std::filesystem::remove(path);
    }
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) out.push_back(std::move(line));
    }
    if (out.empty()) out.emplace_back(kSampleFrame);
    return out;
  }();
  return frames;
}

struct Totals {
  std::size_t frames = 0;
  std::size_t bytes = 0;  // payload bytes as the owner receives them (inflated)
  bool failed = false;
};

Awaitable<Totals> read_frames(WsConfig config, std::size_t count) {
  Totals totals;
  auto conn = co_await WsConnection::connect(std::move(config));
  if (!conn) {
    totals.failed = true;
    co_return totals;
  }
  while (totals.frames < count) {
    auto item = co_await conn->next();
    if (!item || !*item) {
      totals.failed = true;
      break;
    }
    totals.bytes += (*item)->data.size();
    ++totals.frames;
  }
  co_return totals;
}

enum class Road { Plain, Tls, Gzip };

void frames_per_second(benchmark::State& state, Road road) {
  const auto& frames = depth_frames();
  WsScript script;
  std::size_t wire_bytes = 0;
  script.on_connect.reserve(kFramesPerConnection);
  std::vector<std::string> gzipped;
  if (road == Road::Gzip) {
    for (const auto& f : frames) gzipped.push_back(vantrell::test::gzip_compress(f));
  }
  for (std::size_t i = 0; i < kFramesPerConnection; ++i) {
    const std::size_t k = i % frames.size();
    if (road == Road::Gzip) {
      wire_bytes += gzipped[k].size();
      script.on_connect.push_back(WsAction::binary(gzipped[k]));
    } else {
      wire_bytes += frames[k].size();
      script.on_connect.push_back(WsAction::text(frames[k]));
    }
  }
  ScriptedWsServer server(std::move(script), {.tls = road == Road::Tls});
  WsConfig config;
  config.url = server.url("/ws");
  config.connect_timeout = 5s;
  if (road == Road::Tls) config.ca_file = vantrell::test::test_certificates().ca_file.string();
  if (road == Road::Gzip) config.binary_frames = WsBinaryFrames::Inflate;

  vantrell::Runtime rt(vantrell::RuntimeOptions{.worker_threads = 1, .blocking_threads = 1});
  std::size_t total_frames = 0, total_bytes = 0;
  for (auto _ : state) {
    auto r = vantrell::block_on(rt, read_frames(config, kFramesPerConnection));
    if (!r || r->failed) {
      state.SkipWithError("the connection failed or ended early");
      break;
    }
    total_frames += r->frames;
    total_bytes += r->bytes;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(total_frames));
  state.SetBytesProcessed(static_cast<std::int64_t>(total_bytes));
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(total_frames), benchmark::Counter::kIsRate);
  state.counters["wire_bytes/s"] = benchmark::Counter(
      static_cast<double>(wire_bytes * static_cast<std::size_t>(state.iterations())),
      benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
  state.counters["frame_bytes"] =
      static_cast<double>(total_bytes) / static_cast<double>(std::max<std::size_t>(1, total_frames));
}

void BM_WsTextFrames(benchmark::State& state) {
  frames_per_second(state, Road::Plain);
}
void BM_WsTextFramesTls(benchmark::State& state) {
  frames_per_second(state, Road::Tls);
}
void BM_WsGzipFramesInflated(benchmark::State& state) {
  frames_per_second(state, Road::Gzip);
}

BENCHMARK(BM_WsTextFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_WsTextFramesTls)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_WsGzipFramesInflated)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

}  // namespace
