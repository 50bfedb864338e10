#include "tests/tools/binance_sim/market.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace vantrell::test::sim {

std::string price_text(std::int64_t ticks) {
  return fmt::format("{}.{}", ticks / 10, ticks % 10);
}

std::string qty_text(std::int64_t thousandths) {
  return fmt::format("{}.{:03}", thousandths / 1000, thousandths % 1000);
}

Market::Market(std::vector<SymbolSpec> symbols, std::uint32_t seed)
    : specs_(std::move(symbols)), rng_(seed) {
  for (const auto& s : specs_) {
    Book b;
    b.mid = s.start_ticks;
    fill(b);
    books_[s.symbol] = std::move(b);
  }
}

void Market::fill(Book& b) {
  std::uniform_int_distribution<std::int64_t> size(1, 4000);
  std::uniform_int_distribution<int> big(0, 29);
  auto qty = [&] { return size(rng_) * (big(rng_) == 0 ? 20 : 1); };
  std::map<std::int64_t, std::int64_t> bids, asks;
  for (int i = 0; i < kDepth; ++i) {
    const std::int64_t bid = b.mid - 1 - i;
    const std::int64_t ask = b.mid + 1 + i;
    auto keep = [&](const std::map<std::int64_t, std::int64_t>& old, std::int64_t p) {
      const auto it = old.find(p);
      // Most levels keep their size from one step to the next; some change.
      if (it != old.end() && big(rng_) % 3 != 0) return it->second;
      return qty();
    };
    if (bid > 0) bids[bid] = keep(b.bids, bid);
    asks[ask] = keep(b.asks, ask);
  }
  b.bids = std::move(bids);
  b.asks = std::move(asks);
}

namespace {

Levels diff(const std::map<std::int64_t, std::int64_t>& before,
            const std::map<std::int64_t, std::int64_t>& after) {
  Levels out;
  for (const auto& [p, q] : before) {
    if (!after.contains(p)) out.emplace_back(price_text(p), "0.000");
  }
  for (const auto& [p, q] : after) {
    const auto it = before.find(p);
    if (it == before.end() || it->second != q) out.emplace_back(price_text(p), qty_text(q));
  }
  return out;
}

Levels levels(const std::map<std::int64_t, std::int64_t>& side, bool descending) {
  Levels out;
  for (const auto& [p, q] : side) out.emplace_back(price_text(p), qty_text(q));
  if (descending) std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<std::pair<std::string, Step>> Market::step() {
  std::vector<std::pair<std::string, Step>> out;
  std::uniform_int_distribution<int> move(-2, 2);
  std::uniform_int_distribution<int> trades(0, 3);
  std::uniform_int_distribution<std::int64_t> trade_size(1, 1500);
  std::bernoulli_distribution sell(0.5);
  for (const auto& spec : specs_) {
    Book& b = books_[spec.symbol];
    Step s;
    const int delta = move(rng_);
    const int n = trades(rng_);
    for (int i = 0; i < n; ++i) {
      const bool is_sell = delta < 0 ? true : delta > 0 ? false : sell(rng_);
      // A sell hits the bid (the buyer was the maker), a buy lifts the ask.
      s.trades.push_back({price_text(is_sell ? b.mid - 1 : b.mid + 1), qty_text(trade_size(rng_)),
                          is_sell});
    }
    const auto old_bids = b.bids;
    const auto old_asks = b.asks;
    b.mid = std::max<std::int64_t>(b.mid + delta, kDepth + 2);
    fill(b);
    s.bids = diff(old_bids, b.bids);
    s.asks = diff(old_asks, b.asks);
    s.previous_final = b.last_id;
    s.first_id = b.last_id + 1;
    b.last_id += 1 + s.bids.size() / 8;
    s.final_id = b.last_id;
    s.best_bid = price_text(b.bids.rbegin()->first);
    s.best_bid_qty = qty_text(b.bids.rbegin()->second);
    s.best_ask = price_text(b.asks.begin()->first);
    s.best_ask_qty = qty_text(b.asks.begin()->second);
    out.emplace_back(spec.symbol, std::move(s));
  }
  return out;
}

bool Market::snapshot(const std::string& symbol, std::uint64_t& last_id, Levels& bids,
                      Levels& asks) const {
  const auto it = books_.find(symbol);
  if (it == books_.end()) return false;
  last_id = it->second.last_id;
  bids = levels(it->second.bids, true);
  asks = levels(it->second.asks, false);
  return true;
}

std::vector<Candle> Market::candles(const std::string& symbol, std::int64_t interval_ms,
                                    std::int64_t now_ms, int count) const {
  std::vector<Candle> out;
  const auto it = books_.find(symbol);
  if (it == books_.end() || interval_ms <= 0 || count <= 0) return out;
  const std::int64_t last_open = now_ms / interval_ms * interval_ms;
  // History is a walk back from the current price, seeded by the candle's open time so that a
  // second fetch of the same bars gives the same bars.
  std::int64_t close = it->second.mid;
  out.resize(static_cast<std::size_t>(count));
  for (int i = count - 1; i >= 0; --i) {
    const std::int64_t open_ms = last_open - static_cast<std::int64_t>(count - 1 - i) * interval_ms;
    std::mt19937 r(static_cast<std::uint32_t>(open_ms / interval_ms));
    std::uniform_int_distribution<int> body(-40, 40);
    std::uniform_int_distribution<int> wick(0, 25);
    std::uniform_int_distribution<std::int64_t> vol(5000, 900000);
    const std::int64_t open = std::max<std::int64_t>(close - body(r), 10);
    const std::int64_t high = std::max(open, close) + wick(r);
    const std::int64_t low = std::max<std::int64_t>(std::min(open, close) - wick(r), 1);
    out[static_cast<std::size_t>(i)] = {open_ms, price_text(open), price_text(high),
                                        price_text(low), price_text(close), qty_text(vol(r))};
    close = open;
  }
  return out;
}

}  // namespace vantrell::test::sim
