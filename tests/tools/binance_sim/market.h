#pragma once
// The simulated market of the Binance simulator program: for each symbol a mid price that
// walks in ticks, a ladder of resting levels on both sides, the depth updates between one
// state and the next (with Binance's update ids) and the trades that moved it.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vantrell::test::sim {

using Levels = std::vector<std::pair<std::string, std::string>>;  // price text, qty text

struct SymbolSpec {
  std::string symbol;  // "BTCUSDT"
  std::string quote;   // "USDT"
  std::int64_t start_ticks = 0;  // mid price in ticks of 0.1
};

struct Trade {
  std::string price;
  std::string qty;
  bool buyer_is_maker = false;
};

struct Step {
  std::uint64_t first_id = 0;
  std::uint64_t final_id = 0;
  std::uint64_t previous_final = 0;
  Levels bids;  // changed levels; qty "0" removes one
  Levels asks;
  std::vector<Trade> trades;
  std::string best_bid, best_bid_qty, best_ask, best_ask_qty;
};

struct Candle {
  std::int64_t open_ms = 0;
  std::string open, high, low, close, volume;
};

// Price text of a tick count (tick 0.1), quantity text of thousandths.
std::string price_text(std::int64_t ticks);
std::string qty_text(std::int64_t thousandths);

class Market {
 public:
  static constexpr int kDepth = 60;  // levels on each side

  Market(std::vector<SymbolSpec> symbols, std::uint32_t seed);

  const std::vector<SymbolSpec>& symbols() const { return specs_; }
  // One move of every symbol's market.
  std::vector<std::pair<std::string, Step>> step();
  // The whole book of a symbol and the id of its last update; false for an unknown symbol.
  bool snapshot(const std::string& symbol, std::uint64_t& last_id, Levels& bids,
                Levels& asks) const;
  // `count` candles of `interval_ms` ending with the one that holds `now_ms`, walking back
  // from the current price (the same history on every call with the same arguments).
  std::vector<Candle> candles(const std::string& symbol, std::int64_t interval_ms,
                              std::int64_t now_ms, int count) const;

 private:
  struct Book {
    std::int64_t mid = 0;                     // ticks; best bid is mid - 1, best ask mid + 1
    std::map<std::int64_t, std::int64_t> bids;  // ticks -> thousandths
    std::map<std::int64_t, std::int64_t> asks;
    std::uint64_t last_id = 1000;
  };
  void fill(Book& book);

  std::vector<SymbolSpec> specs_;
  std::map<std::string, Book> books_;
  std::mt19937 rng_;
};

}  // namespace vantrell::test::sim
