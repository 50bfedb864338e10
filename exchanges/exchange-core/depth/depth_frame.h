#pragma once
// DepthFrameReader: the hot path of a depth stream. One depth-update frame read straight from
// its JSON text with simdjson's on-demand parser: the ids, the symbol and every [price,
// quantity] pair parsed into decimals as they are met, with no value tree, no buffered content
// and no temporary strings. The reader keeps its parser and padded buffer between frames, and
// the caller's level lists keep their capacity, so a steady stream allocates nothing here.
//
// It reads only the exact shape it is told about and declines anything else (a key met twice,
// a key it does not know, an id that is not an unsigned integer, a level that is not a pair of
// decimal strings, text after the value, another event). A connector then reads the declined
// frame with its generic record reader, so what that reader accepts, refuses or reports stays
// the same to the letter; the fast path only answers sooner for the frames it takes.
//
//   DepthFrameReader reader({.event = "depthUpdate"});
//   DepthFrameHeader head;
//   if (reader.read(text, head, level_sink(update.bids), level_sink(update.asks))) ...
//   else  ... the generic reader ...
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal/decimal.h"

namespace vantrell::exchange_core {

// The top-level keys of an exchange's depth frame. A key left empty is not expected; `symbol`,
// `first_id`, `last_id`, `bids` and `asks` must be present when named, the others may be
// missing.
struct DepthFrameKeys {
  std::string_view event_key = "e";
  std::string_view event;  // the event name of a depth frame; any other event is declined
  std::string_view event_time = "E";
  std::string_view symbol = "s";
  std::string_view first_id = "U";
  std::string_view last_id = "u";
  std::string_view prev_last_id = "pu";
  std::string_view bids = "b";
  std::string_view asks = "a";
  // Keys of numbers the frame may carry that are not read (their syntax is still checked).
  std::vector<std::string_view> skipped_numbers;
};

// The frame apart from its levels.
struct DepthFrameHeader {
  std::string symbol;
  std::optional<std::uint64_t> event_time;  // as written (a null reads as none)
  std::uint64_t first_id = 0;
  std::uint64_t last_id = 0;
  std::optional<std::uint64_t> prev_last_id;
};

// Where the levels of one side go: one call per level, in frame order. `level_sink` makes one
// for any vector whose elements are built from {price, qty}.
struct LevelSink {
  void* target = nullptr;
  void (*clear)(void* target) = nullptr;
  void (*push)(void* target, const Decimal& price, const Decimal& qty) = nullptr;
};

template <class Level>
LevelSink level_sink(std::vector<Level>& levels) {
  return LevelSink{
      &levels, [](void* t) { static_cast<std::vector<Level>*>(t)->clear(); },
      [](void* t, const Decimal& price, const Decimal& qty) {
        static_cast<std::vector<Level>*>(t)->push_back(Level{price, qty});
      }};
}

class DepthFrameReader {
 public:
  explicit DepthFrameReader(DepthFrameKeys keys = {});
  ~DepthFrameReader();
  DepthFrameReader(DepthFrameReader&&) noexcept;
  DepthFrameReader& operator=(DepthFrameReader&&) noexcept;

  // True when `text` is a depth frame of the expected shape, read into `head` and the sinks
  // (each cleared first). False otherwise; `head` and the sinks are then unspecified.
  bool read(std::string_view text, DepthFrameHeader& head, LevelSink bids, LevelSink asks);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vantrell::exchange_core
