#pragma once
// The match test of the symbol pickers: a prefix test on normalised text (letter case
// folded, punctuation dropped, letters typed on a Russian or Ukrainian keyboard layout
// turned into the Latin letters on the same keys), against the symbol's name, its base and
// quote written together, or its base alone. So "btc", "BTC-", "btcusdt" and "иес" (b, t, c
// typed with the Russian layout) all find BTCUSDT.
#include <string>
#include <string_view>

#include "core/market/symbol.h"

namespace vantrell::gui::search {

// The text as ASCII lower-case letters and digits only: letters lower-cased (Latin, Latin-1
// and Cyrillic capitals), the Cyrillic letters of the Russian layout (and the Ukrainian і)
// replaced by the Latin letter of the same key, everything else dropped.
std::string normalize_search_text(std::string_view text);

// Whether a symbol is shown for the query: a query of blanks matches everything; otherwise
// the normalised query must be a prefix of the normalised name, of base + quote, or of the
// base (the quote alone is never tested).
bool symbol_matches_query(std::string_view query, std::string_view name, std::string_view base,
                          std::string_view quote);
bool symbol_matches_query(std::string_view query, const core::market::Symbol& symbol);

}  // namespace vantrell::gui::search
