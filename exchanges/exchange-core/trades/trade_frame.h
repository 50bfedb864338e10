#pragma once
// TradeFrameReader: the hot path of a trade stream. One flat trade frame read straight from
// its JSON text with simdjson's on-demand parser: the symbol, the price and quantity parsed
// into decimals, the time, the taker side flag and the named ids, with no value tree, no
// buffered content and no temporary strings. The reader keeps its parser and padded buffer
// between frames, so a steady stream allocates nothing here but the symbol's text when it
// grows.
//
// Like DepthFrameReader it reads only the exact shape it is told about and declines anything
// else (a key met twice, a key it does not know, a missing key, a value of another kind, a
// price that is not a decimal string, text after the value, another event). A connector then
// reads the declined frame with its generic record reader, so what that reader accepts,
// refuses or reports stays the same to the letter.
//
//   TradeFrameReader reader({.event = "aggTrade", .ids = {"f", "l"}, .skipped_numbers = {"E", "a"},
//                            .skipped_bools = {"M"}});
//   TradeFrame trade;
//   if (reader.read(text, trade)) ... trade.ids[0], trade.ids[1] ...
//   else  ... the generic reader ...
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"

namespace vantrell::exchange_core {

// The top-level keys of an exchange's trade frame; every named key must be present once.
struct TradeFrameKeys {
  std::string_view event_key = "e";
  std::string_view event;  // the event name of a trade frame; any other event is declined
  std::string_view symbol = "s";
  std::string_view price = "p";
  std::string_view qty = "q";
  std::string_view time = "T";            // an unsigned integer (milliseconds)
  std::string_view buyer_is_maker = "m";  // a boolean
  // Unsigned integer ids, read into TradeFrame::ids in this order (at most kMaxTradeIds).
  std::vector<std::string_view> ids;
  // Keys the frame may carry that are not read (their kind is still checked).
  std::vector<std::string_view> skipped_numbers;
  std::vector<std::string_view> skipped_bools;
  std::vector<std::string_view> skipped_strings;
};

inline constexpr std::size_t kMaxTradeIds = 4;

struct TradeFrame {
  std::string symbol;
  Decimal price;
  Decimal qty;
  std::uint64_t time = 0;
  bool buyer_is_maker = false;
  std::array<std::uint64_t, kMaxTradeIds> ids{};
};

class TradeFrameReader {
 public:
  explicit TradeFrameReader(TradeFrameKeys keys);
  ~TradeFrameReader();
  TradeFrameReader(TradeFrameReader&&) noexcept;
  TradeFrameReader& operator=(TradeFrameReader&&) noexcept;

  // True when `text` is a trade frame of the expected shape, read into `out`. False
  // otherwise; `out` is then unspecified.
  bool read(std::string_view text, TradeFrame& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vantrell::exchange_core
