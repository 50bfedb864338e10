#include "src/gui/util/cluster_warmup.h"

#include <algorithm>
#include <chrono>

#include "base/log/log.h"

namespace vantrell::gui::util {

using core::market::TimeUnit;

std::uint32_t klines_cap(const core::market::TimeFrame& tf) noexcept {
  switch (tf.unit) {
    case TimeUnit::Second:
      return 60;
    case TimeUnit::Minute:
      if (tf.interval <= 1) return 60;
      return tf.interval <= 5 ? 36 : 24;
    case TimeUnit::Hour:
      return 24;
    case TimeUnit::Day:
      return 30;
    case TimeUnit::Week:
    case TimeUnit::Month:
    case TimeUnit::Year:
      break;
  }
  return 24;
}

ClusterBackfillParams cluster_backfill_params(const core::market::TimeFrame& tf,
                                              std::uint32_t history_bars, bool start_delayed) {
  ClusterBackfillParams p;
  p.server_bars = std::max<std::uint32_t>(history_bars, 1);
  p.klines_bars = std::min(p.server_bars, klines_cap(tf));
  p.start_delayed = start_delayed;
  return p;
}

Awaitable<bool> await_order_book_for_cluster_backfill(std::function<BookStreamState()> probe,
                                                      std::string market, std::string kind,
                                                      std::chrono::steady_clock::duration timeout) {
  using namespace std::chrono_literals;
  const auto start = std::chrono::steady_clock::now();
  BookStreamState state = probe();
  while (state == BookStreamState::NotInitialised) {
    const auto waited = std::chrono::steady_clock::now() - start;
    if (waited >= timeout) {
      VLOG_WARN(kClusterBackfillLogTarget,
                "Cluster backfill timeout — orderbook never initialized (WS depth not arrived in 10s)",
                kv("market", market), kv("kind", kind),
                kv("connected", state == BookStreamState::Connected),
                kv("disconnected", state == BookStreamState::Disconnected));
      co_return false;
    }
    co_await sleep(waited < 1s ? 50ms : 200ms);
    state = probe();
  }
  co_return true;
}

}  // namespace vantrell::gui::util
