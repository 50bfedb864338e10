#pragma once
// How the density screener uses its stored filters (`DensityFilters`, declared with the
// screener's defaults store): tickers in reduced form, the individual filter being edited and
// saved, the favourites, the blacklist and the visible exchange markets.
//
// A ticker or symbol is compared in reduced form: every character that is not an ASCII letter
// or digit is dropped and the letters are upper-cased, so btc-usdt and BTCUSDT are one ticker.
#include <string>
#include <string_view>

#include "base/decimal/decimal.h"
#include "core/market/exchange.h"
#include "core/records/density_filter.h"
#include "core/storage/ui_state/screener_defaults.h"

namespace vantrell::core::storage::settings::panes {

using storage::ui_state::DensityFilters;
using storage::ui_state::DensityScope;
using storage::ui_state::ScreenerMarket;

std::string reduced_ticker(std::string_view text);

// Puts the ticker's saved filter, or a default scope when it has none, into the filter being
// edited (`individual_draft_scope`).
void open_individual_filter(DensityFilters& filters, std::string_view ticker);

// Stores the filter being edited under the reduced ticker (replacing an entry with that key)
// and resets the draft to a default scope. A ticker whose reduced form is empty stores
// nothing and keeps the draft; the answer says whether it was stored.
bool save_individual_filter(DensityFilters& filters, std::string_view ticker);

// Every exchange market is shown while the set is empty; otherwise only the pairs it holds.
bool is_exchange_visible(const DensityFilters& filters, market::ExchangeName exchange,
                         ScreenerMarket market);
// Removes the pair when the set holds it, else adds it.
void toggle_visible_exchange(DensityFilters& filters, market::ExchangeName exchange,
                             ScreenerMarket market);

// A favourite has the row's exchange, market, reduced symbol and a price equal as a number
// (0.50 matches 0.5).
bool is_favorite(const DensityFilters& filters, market::ExchangeName exchange,
                 ScreenerMarket market, std::string_view symbol, const Decimal& price);
bool is_blacklisted(const DensityFilters& filters, market::ExchangeName exchange,
                    ScreenerMarket market, std::string_view symbol);

// The section filter of a scope for a row: the exchange's own entry when the scope has one,
// else `all`; inside it the row's market.
const records::SectionFilter& scope_section(const DensityScope& scope,
                                            market::ExchangeName exchange, ScreenerMarket market);

// The filter that applies to a row: the individual filter of its reduced symbol when there is
// one, with each empty mark list and each blank text taken from the common filter; else the
// common filter.
records::SectionFilter row_section_filter(const DensityFilters& filters,
                                          market::ExchangeName exchange, ScreenerMarket market,
                                          std::string_view symbol);

}  // namespace vantrell::core::storage::settings::panes
