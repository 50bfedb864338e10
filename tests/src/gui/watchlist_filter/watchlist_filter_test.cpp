#include "src/gui/watchlist_filter/watchlist_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrell::gui::watchlist_filter {
namespace {

using core::storage::layout::panes::WatchlistFilter;

Symbol symbol(std::string text, std::string quote, bool trading = true) {
  Symbol s;
  s.symbol = std::move(text);
  s.pair.base = "X";
  s.pair.quote = std::move(quote);
  s.trading = trading;
  return s;
}

std::vector<std::string> passing(const std::vector<Symbol>& symbols, std::string_view search,
                                 const WatchlistFilter& filter,
                                 const std::set<std::string>& favorites = {}) {
  auto f = watchlist_symbols_filter(symbols, search, filter, favorites);
  std::vector<std::string> out;
  while (const Symbol* s = f.next()) out.push_back(s->symbol);
  return out;
}

const std::vector<Symbol> kSymbols = {
    symbol("btcusdt", "USDT"),     symbol("BTC-USDT", "USDT"),       symbol("WBTCUSDT", "USDT"),
    symbol("BTCUSDT.P", "USDT.P"), symbol("ETHUSDT", "USDT", false), symbol("ΣΟΦΙΑUSDT", "usdt"),
};

TEST(WatchlistSymbolsFilter, SearchTextIsTrimmedAndCaseFolded) {
  EXPECT_EQ(passing(kSymbols, " \tBTC\n", {}),
            (std::vector<std::string>{"btcusdt", "BTC-USDT", "WBTCUSDT", "BTCUSDT.P"}));
  EXPECT_EQ(passing(kSymbols, "σοφια", {}), std::vector<std::string>{"ΣΟΦΙΑUSDT"});
  // No search: every trading record in the exchange's order; a non-trading one never.
  EXPECT_EQ(passing(kSymbols, "   ", {}).size(), 5u);
  EXPECT_TRUE(passing(kSymbols, "eth", {}).empty());
}

TEST(WatchlistSymbolsFilter, QuoteMatchesWholeIgnoringAsciiCase) {
  WatchlistFilter filter;
  filter.quote_asset = "usdt";
  EXPECT_EQ(passing(kSymbols, "", filter),
            (std::vector<std::string>{"btcusdt", "BTC-USDT", "WBTCUSDT", "ΣΟΦΙΑUSDT"}));
  filter.quote_asset = "";
  EXPECT_TRUE(passing(kSymbols, "", filter).empty());
}

TEST(WatchlistSymbolsFilter, FavouritesOnlyMatchesExactBytes) {
  WatchlistFilter filter;
  filter.favorites_only = true;
  EXPECT_TRUE(passing(kSymbols, "", filter, {}).empty());
  EXPECT_EQ(passing(kSymbols, "", filter, {"BTCUSDT", "WBTCUSDT", "ETHUSDT"}),
            std::vector<std::string>{"WBTCUSDT"});
}

TEST(WatchlistSymbolsFilter, NoRecordsNothingAndBoundsShrink) {
  WatchlistFilter filter;
  const std::set<std::string> favorites;
  auto empty = watchlist_symbols_filter({}, "", filter, favorites);
  EXPECT_EQ(empty.next(), nullptr);
  auto f = watchlist_symbols_filter(kSymbols, "wbtc", filter, favorites);
  EXPECT_EQ(f.upper_bound(), kSymbols.size());
  ASSERT_NE(f.next(), nullptr);
  EXPECT_EQ(f.upper_bound(), kSymbols.size() - 3);
  EXPECT_EQ(f.next(), nullptr);
  EXPECT_EQ(f.upper_bound(), 0u);
}

}  // namespace
}  // namespace vantrell::gui::watchlist_filter
