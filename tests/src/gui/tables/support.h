#pragma once
// Small builders shared by the account table tests.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"
#include "base/time/date_time.h"
#include "src/gui/tables/rows.h"

namespace vantrell::gui::tables::testing {

inline Decimal dec(std::string_view text) {
  return Decimal::parse_or_panic(text);
}

inline Symbol symbol(std::string text, std::string_view price_step = "0.01",
                     std::string_view size_step = "0.001") {
  Symbol s;
  s.symbol = text;
  if (text.size() > 4 && text.ends_with("USDT")) {
    s.pair = {text.substr(0, text.size() - 4), "USDT"};
  }
  s.price_precision = dec(price_step);
  s.size_precision = dec(size_step);
  s.trading = true;
  return s;
}

inline DateTime at_ms(std::int64_t millis) {
  return *DateTime::from_timestamp_millis(millis);
}

inline AccountFill fill(std::string order_id, std::string sym, Side side, std::string_view price,
                        std::string_view qty, std::int64_t ms = 0) {
  return AccountFill{.order_id = std::move(order_id),
                     .symbol = std::move(sym),
                     .price = dec(price),
                     .qty = dec(qty),
                     .pnl = Decimal(),
                     .fee = Decimal(),
                     .time = at_ms(ms),
                     .side = side};
}

// An adapter whose snapshots and quotes the test queues up.
class FakeSource : public AccountSource {
 public:
  std::vector<Symbol> symbol_list;
  std::map<std::string, std::deque<AccountSnapshot>> snapshots;  // by API key
  std::deque<std::optional<BookTickerQuotes>> quotes;            // empty: no feed (none)

  const std::vector<Symbol>& symbols() const override { return symbol_list; }
  std::optional<AccountSnapshot> take_account_state(std::string_view api_key) override {
    auto it = snapshots.find(std::string(api_key));
    if (it == snapshots.end() || it->second.empty()) return std::nullopt;
    AccountSnapshot s = std::move(it->second.front());
    it->second.pop_front();
    return s;
  }
  std::optional<BookTickerQuotes> take_book_tickers() override {
    if (quotes.empty()) return std::nullopt;
    auto q = std::move(quotes.front());
    quotes.pop_front();
    return q;
  }
};

}  // namespace vantrell::gui::tables::testing
