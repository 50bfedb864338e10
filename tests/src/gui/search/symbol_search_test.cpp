#include "src/gui/search/symbol_search.h"

namespace vantrell::gui::search {
namespace {

TEST(SymbolSearchNormalize, FoldsCaseDropsPunctuationAndMapsTheRussianLayout) {
  struct Case {
    std::string_view text;
    std::string_view normalized;
  };
  const Case cases[] = {
      {"BTC-USDT", "btcusdt"},
      {"eth/usdt_swap 1", "ethusdtswap1"},
      {"иес", "btc"},  // b, t, c typed with the Russian layout
      {"ИЕС", "btc"},  // capitals too
      {"фыва", "asdf"},
      {"і", "s"},  // the Ukrainian і
      {"І", "s"},
      {"бжхъэюё", ""},  // no Latin key letter
      {"Ёth", "th"},
      {"ÀÉ1", "1"},           // lower-cased but not ASCII: dropped
      {"\xE2\x84\xAA", "k"},  // the Kelvin sign lower-cases to k
      {"a\xFF"
       "b",
       "ab"},  // a byte that is not UTF-8 is dropped
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_search_text(c.text), c.normalized) << c.text;
}

TEST(SymbolSearchMatch, PrefixOfNameOrPairOrBase) {
  struct Case {
    std::string_view query;
    std::string_view name;
    std::string_view base;
    std::string_view quote;
    bool match;
  };
  const Case cases[] = {
      {"   ", "BTCUSDT", "BTC", "USDT", true},
      {"", "BTCUSDT", "BTC", "USDT", true},
      {"-", "BTCUSDT", "BTC", "USDT", true},  // normalises to nothing
      {"eth", "ETH-USDT-SWAP", "ETH", "USDT", true},
      {"ethusdt", "ETH-USDT-SWAP", "ETH", "USDT", true},
      {"usdt", "BTCUSDT", "BTC", "USDT", false},  // the quote alone is never tested
      {"иес", "XBT", "BTC", "USD", true},         // on the base
      {"btcusd", "XBTUSD", "BTC", "USD", true},   // on base + quote
      {"Ёth", "ETHUSDT", "ETH", "USDT", false},
      {" BTC- ", "BTCUSDT", "BTC", "USDT", true},
      {"btcusdtx", "BTCUSDT", "BTC", "USDT", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(symbol_matches_query(c.query, c.name, c.base, c.quote), c.match)
        << c.query << " / " << c.name;
  }
  core::market::Symbol s;
  s.symbol = "SOL_USDT";
  s.pair = {"SOL", "USDT"};
  EXPECT_TRUE(symbol_matches_query("solu", s));
  EXPECT_FALSE(symbol_matches_query("usdt", s));
}

}  // namespace
}  // namespace vantrell::gui::search
