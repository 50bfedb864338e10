// REST round trips per second through the transport: one client, one pooled HTTPS (or plain
// HTTP) connection to a loopback server, sequential requests awaited from a coroutine.
#include <benchmark/benchmark.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>

#include "exchanges/exchange-core/http/http_transport.h"
#include "tests/support/http_server.h"
#include "tests/support/test_certificates.h"

namespace {

namespace asio = boost::asio;
using vantrell::exchange_core::HttpClient;
using vantrell::exchange_core::HttpClientSettings;
using vantrell::exchange_core::HttpMethod;

void round_trips(benchmark::State& state, bool tls) {
  vantrell::test::ScriptedHttpServer server({.tls = tls});
  server.add_route("GET", "/api/v3/time",
                   vantrell::test::CannedResponse{.body = R"({"serverTime":1700000000000})"});
  asio::io_context io;
  HttpClientSettings settings;
  settings.use_system_proxy = false;
  settings.ca_file = vantrell::test::test_certificates().ca_file.string();
  auto client = HttpClient::create(io.get_executor(), settings);
  if (!client) {
    state.SkipWithError("client");
    return;
  }
  const std::string url = server.url("/api/v3/time");
  const auto batch = static_cast<int>(state.range(0));
  int failures = 0;
  for (auto _ : state) {
    auto task = [&]() -> asio::awaitable<void> {
      for (int i = 0; i < batch; ++i) {
        // A named request: GCC 12 may destroy a braced temporary inside co_await twice.
        vantrell::exchange_core::HttpRequest request{HttpMethod::Get, url};
        auto r = co_await client->send(std::move(request));
        if (!r || r->status != 200) ++failures;
      }
    };
    auto done = asio::co_spawn(io, task(), asio::use_future);
    io.restart();
    while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) io.run_one();
    done.get();
  }
  if (failures) state.SkipWithError("failed requests");
  state.SetItemsProcessed(state.iterations() * batch);
  state.counters["round_trips_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * batch), benchmark::Counter::kIsRate);
  state.counters["connections"] = static_cast<double>(server.accepted_connections());
}

void BM_RestRoundTripHttps(benchmark::State& state) {
  round_trips(state, true);
}
void BM_RestRoundTripHttp(benchmark::State& state) {
  round_trips(state, false);
}

BENCHMARK(BM_RestRoundTripHttps)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestRoundTripHttp)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
