#pragma once
// The identity of a fill in the trade log: the account, the order, the time to the
// millisecond, the quantity, the market and the side, and what tells apart two fills that
// share all of those (two equal partial fills of one order in one millisecond): the
// exchange's trade id when the fill carries one, otherwise its price. Profit and fee are not
// part of it, so a fill reported again with its fee or profit filled in keeps its identity.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/decimal/decimal.h"
#include "src/gui/tables/account_source.h"

namespace vantrell::gui::tables {

struct FillKey {
  std::string api_key;
  std::string order_id;
  std::int64_t time_ms = 0;  // Unix milliseconds, sub-millisecond part truncated
  Decimal qty;
  Exchange exchange;
  Side side = Side::Buy;
  std::optional<std::string> trade_id;
  Decimal price;  // compared only when there is no trade id

  // Texts byte for byte, decimals by value; with trade ids the ids decide, without them the
  // prices do. Equal keys hash alike.
  friend bool operator==(const FillKey& a, const FillKey& b);
};

struct FillKeyHash {
  std::size_t operator()(const FillKey& key) const noexcept;
};

FillKey fill_record_from_live(const TradeLogEntry& entry);

// True when the stored entry stands for the fill of the key.
bool fill_record_matches(const TradeLogEntry& entry, const FillKey& key);

}  // namespace vantrell::gui::tables
