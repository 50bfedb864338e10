#include "core/storage/settings/panes/density_filters.h"

#include <algorithm>
#include <utility>

namespace vantrell::core::storage::settings::panes {

namespace {

bool is_blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  });
}

template <class List>
void fill_empty(List& own, const List& common) {
  if (own.empty()) own = common;
}

void fill_blank(std::string& own, const std::string& common) {
  if (is_blank(own)) own = common;
}

}  // namespace

std::string reduced_ticker(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += c;
    }
  }
  return out;
}

void open_individual_filter(DensityFilters& filters, std::string_view ticker) {
  auto it = filters.individual.find(reduced_ticker(ticker));
  filters.individual_draft_scope = it == filters.individual.end() ? DensityScope{} : it->second;
}

bool save_individual_filter(DensityFilters& filters, std::string_view ticker) {
  std::string key = reduced_ticker(ticker);
  if (key.empty()) return false;
  filters.individual.insert_or_assign(std::move(key), std::move(filters.individual_draft_scope));
  filters.individual_draft_scope = DensityScope{};
  return true;
}

bool is_exchange_visible(const DensityFilters& filters, market::ExchangeName exchange,
                         ScreenerMarket market) {
  return filters.visible_exchanges.empty() ||
         filters.visible_exchanges.contains({exchange, market});
}

void toggle_visible_exchange(DensityFilters& filters, market::ExchangeName exchange,
                             ScreenerMarket market) {
  if (!filters.visible_exchanges.erase({exchange, market})) {
    filters.visible_exchanges.insert({exchange, market});
  }
}

bool is_favorite(const DensityFilters& filters, market::ExchangeName exchange,
                 ScreenerMarket market, std::string_view symbol, const Decimal& price) {
  const std::string reduced = reduced_ticker(symbol);
  return std::any_of(filters.favorite_instruments.begin(), filters.favorite_instruments.end(),
                     [&](const auto& f) {
                       return f.exchange == exchange && f.market == market && f.price == price &&
                              reduced_ticker(f.symbol) == reduced;
                     });
}

bool is_blacklisted(const DensityFilters& filters, market::ExchangeName exchange,
                    ScreenerMarket market, std::string_view symbol) {
  const std::string reduced = reduced_ticker(symbol);
  return std::any_of(filters.blacklist.begin(), filters.blacklist.end(), [&](const auto& b) {
    return b.exchange == exchange && b.market == market && reduced_ticker(b.symbol) == reduced;
  });
}

const records::SectionFilter& scope_section(const DensityScope& scope,
                                            market::ExchangeName exchange, ScreenerMarket market) {
  auto it = scope.per_exchange.find(exchange);
  const records::MarketFiltersScope& filters =
      it == scope.per_exchange.end() ? scope.all : it->second;
  return market == ScreenerMarket::Futures ? filters.futures : filters.spot;
}

records::SectionFilter row_section_filter(const DensityFilters& filters,
                                          market::ExchangeName exchange, ScreenerMarket market,
                                          std::string_view symbol) {
  const records::SectionFilter& common = scope_section(filters.common, exchange, market);
  auto it = filters.individual.find(reduced_ticker(symbol));
  if (it == filters.individual.end()) return common;
  records::SectionFilter own = scope_section(it->second, exchange, market);
  fill_empty(own.side_marks, common.side_marks);
  fill_empty(own.status_marks, common.status_marks);
  fill_empty(own.event_marks, common.event_marks);
  for (auto text : {&records::SectionFilter::min_initial, &records::SectionFilter::max_initial,
                    &records::SectionFilter::min_current, &records::SectionFilter::max_current,
                    &records::SectionFilter::min_eaten, &records::SectionFilter::max_eaten,
                    &records::SectionFilter::min_distance, &records::SectionFilter::max_distance,
                    &records::SectionFilter::min_touch, &records::SectionFilter::max_touch,
                    &records::SectionFilter::min_lifetime, &records::SectionFilter::max_lifetime,
                    &records::SectionFilter::avg_multiplier}) {
    fill_blank(own.*text, common.*text);
  }
  return own;
}

}  // namespace vantrell::core::storage::settings::panes
