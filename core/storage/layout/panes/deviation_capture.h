#pragma once
// The stored settings of one deviation-capture pane. The numbers are kept as the texts the
// user typed; only `sync_period_sec` may be missing (it reads as `Single("")`).
//
//   (
//       pair: (base: "BTC", quote: "USDT"),
//       exchange: (name: Binance, market_type: Futures),
//       api_key: "k1",
//       distance: Single("0.5"),
//       threshold: "2",
//       sync_period_sec: Range("10", "20"),
//       volume: Single("100"),
//       buy_side: true,
//       sell_side: false,
//       currency_type: Quote,
//   )
#include <boost/describe/class.hpp>

#include <string>

#include "base/serde/record.h"
#include "core/storage/layout/panes/order_book.h"
#include "core/market/exchange.h"
#include "core/market/symbol.h"
#include "core/records/order_book_settings.h"

namespace vantrell::core::storage::layout::panes {

using records::CurrencyType;

struct DeviationCapturePane {
  market::SymbolPair pair;
  market::Exchange exchange;
  std::string api_key;  // names the account; no secret is part of the record
  ValueOrRange distance = Single{};
  std::string threshold;
  ValueOrRange sync_period_sec = Single{};
  ValueOrRange volume = Single{};
  bool buy_side = false;
  bool sell_side = false;
  CurrencyType currency_type = CurrencyType::Quote;
  friend bool operator==(const DeviationCapturePane&, const DeviationCapturePane&) = default;
};
BOOST_DESCRIBE_STRUCT(DeviationCapturePane, (),
                      (pair, exchange, api_key, distance, threshold, sync_period_sec, volume,
                       buy_side, sell_side, currency_type))
inline void serde_record(serde::RecordBuilder<DeviationCapturePane>& r) {
  r.name("DeviationCapturePane");
  r.field(&DeviationCapturePane::sync_period_sec).defaulted();
}

}  // namespace vantrell::core::storage::layout::panes
