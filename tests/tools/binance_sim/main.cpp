// vantrell-binance-sim: the Binance simulator as a program. It serves spot and futures REST,
// market streams and the WebSocket API on 127.0.0.1 with a market that keeps moving (BTCUSDT
// and ETHUSDT), writes a file of endpoint overrides and prints how to start the terminal
// against it:
//
//   build/test/bin/vantrell-binance-sim [--endpoints-file PATH] [--seconds N]
//
// The API key "sim-api-key" with the secret "sim-api-secret" signs in; requests signed with
// anything else are refused as Binance refuses them.
#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/binance/binance_sim.h"
#include "tests/tools/binance_sim/market.h"

namespace {

using namespace vantrell::test;
using vantrell::test::sim::Market;

std::atomic<bool> stop_requested{false};

void on_signal(int) {
  stop_requested = true;
}

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t interval_ms(std::string_view text) {
  if (text.size() < 2) return 60'000;
  const std::int64_t n = std::atoll(std::string(text.substr(0, text.size() - 1)).c_str());
  if (n <= 0) return 60'000;
  switch (text.back()) {
    case 's': return n * 1000;
    case 'm': return n * 60'000;
    case 'h': return n * 3'600'000;
    case 'd': return n * 86'400'000;
    case 'w': return n * 7 * 86'400'000;
    default: return 60'000;
  }
}

CannedResponse json(std::string body) {
  return CannedResponse{.headers = {{"Content-Type", "application/json"}}, .body = std::move(body)};
}

std::string klines_body(const std::vector<sim::Candle>& candles, std::int64_t interval) {
  std::string out = "[";
  for (const auto& c : candles) {
    if (out.size() > 1) out.push_back(',');
    out += fmt::format(R"([{},"{}","{}","{}","{}","{}",{},"0",100,"0","0","0"])", c.open_ms,
                       c.open, c.high, c.low, c.close, c.volume, c.open_ms + interval - 1);
  }
  return out + "]";
}

int usage() {
  std::fputs("usage: vantrell-binance-sim [--endpoints-file PATH] [--seconds N]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path endpoints_file =
      std::filesystem::temp_directory_path() / "vantrell-binance-sim.endpoints";
  double seconds = 0;  // 0: until interrupted
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--endpoints-file" && i + 1 < argc) {
      endpoints_file = argv[++i];
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else {
      return usage();
    }
  }
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);

  std::mutex market_mutex;
  Market market({{"BTCUSDT", "USDT", 650'000}, {"ETHUSDT", "USDT", 34'000}},
                static_cast<std::uint32_t>(now_ms()));

  BinanceRestSim rest(BinanceRestSim::Options{.tls = false});
  rest.script_exchange_info({{"BTCUSDT", "USDT"}, {"ETHUSDT", "USDT"}}, "0.1", "0.001");
  rest.script_account({{"USDT", "10000"}, {"BTC", "0.5"}, {"ETH", "4"}});
  rest.script_open_orders("[]");
  rest.script_listen_key("simlistenkey0000000000000000000000000000000000000000000000000000");
  rest.set_live_answer([&](const RecordedRequest& r) -> std::optional<CannedResponse> {
    if (r.method != "GET") return std::nullopt;
    if (r.path == "/api/v3/time" || r.path == "/fapi/v1/time") {
      return json(fmt::format(R"({{"serverTime":{}}})", now_ms()));
    }
    const std::string symbol = query_value(r.query, "symbol").value_or("");
    if (r.path == "/api/v3/depth" || r.path == "/fapi/v1/depth") {
      std::lock_guard lock(market_mutex);
      std::uint64_t last = 0;
      sim::Levels bids, asks;
      if (!market.snapshot(symbol, last, bids, asks)) return std::nullopt;
      return json(depth_snapshot_json(last, std::move(bids), std::move(asks)));
    }
    if (r.path == "/api/v3/klines" || r.path == "/fapi/v1/klines") {
      const std::int64_t interval = interval_ms(query_value(r.query, "interval").value_or("1m"));
      int limit = std::atoi(query_value(r.query, "limit").value_or("500").c_str());
      limit = std::clamp(limit, 1, 1500);
      std::lock_guard lock(market_mutex);
      return json(klines_body(market.candles(symbol, interval, now_ms(), limit), interval));
    }
    return std::nullopt;
  });
  BinanceStreamSim spot_stream(false);
  BinanceStreamSim futures_stream(false);
  BinanceWsApiSim ws_api(BinanceWsApiSim::Options{.tls = false});

  {
    std::ofstream out(endpoints_file, std::ios::trunc);
    out << "# Written by vantrell-binance-sim; start the terminal with\n"
        << "# VANTRELL_ENDPOINTS_FILE=" << endpoints_file.string() << "\n"
        << "binance.spot_rest = " << rest.base_url() << "\n"
        << "binance.futures_rest = " << rest.base_url() << "\n"
        << "binance.spot_stream = " << spot_stream.base_url() << "\n"
        << "binance.futures_stream = " << futures_stream.base_url() << "\n"
        << "binance.spot_ws_api = " << ws_api.base_url() << "\n"
        << "binance.futures_ws_api = " << ws_api.base_url() << "\n";
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", endpoints_file.c_str());
      return 1;
    }
  }
  fmt::print("Binance simulator on {} (API key \"{}\", secret \"{}\").\n"
             "Start the terminal against it with:\n  VANTRELL_ENDPOINTS_FILE={} make run\n",
             rest.base_url(), kSimApiKey, kSimApiSecret, endpoints_file.string());
  std::fflush(stdout);

  const auto started = std::chrono::steady_clock::now();
  std::uint64_t trade_id = 1;
  int ticks = 0;
  while (!stop_requested) {
    if (seconds > 0 &&
        std::chrono::steady_clock::now() - started >= std::chrono::duration<double>(seconds)) {
      break;
    }
    std::vector<std::string> spot_frames;
    std::vector<std::string> futures_frames;
    {
      std::lock_guard lock(market_mutex);
      const std::int64_t t = now_ms();
      for (auto& [symbol, s] : market.step()) {
        spot_frames.push_back(
            depth_update_json(symbol, s.first_id, s.final_id, std::nullopt, s.bids, s.asks));
        futures_frames.push_back(
            depth_update_json(symbol, s.first_id, s.final_id, s.previous_final, s.bids, s.asks));
        for (const auto& tr : s.trades) {
          auto frame = agg_trade_json(symbol, tr.price, tr.qty, t, tr.buyer_is_maker, trade_id,
                                      trade_id);
          ++trade_id;
          spot_frames.push_back(frame);
          futures_frames.push_back(std::move(frame));
        }
        auto ticker = book_ticker_json(symbol, s.best_bid, s.best_bid_qty, s.best_ask,
                                       s.best_ask_qty);
        spot_frames.push_back(ticker);
        futures_frames.push_back(std::move(ticker));
        if (ticks % 10 == 0) {
          futures_frames.push_back(mark_price_json(symbol, t, s.best_bid, s.best_bid));
        }
      }
    }
    spot_stream.push(std::move(spot_frames));
    futures_stream.push(std::move(futures_frames));
    ++ticks;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  fmt::print("Binance simulator stopped after {} market steps.\n", ticks);
  return 0;
}
