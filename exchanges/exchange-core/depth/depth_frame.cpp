#include "exchanges/exchange-core/depth/depth_frame.h"

#include <simdjson.h>

#include <algorithm>
#include <cstring>

namespace vantrell::exchange_core {

namespace od = simdjson::ondemand;

struct DepthFrameReader::Impl {
  DepthFrameKeys keys;
  od::parser parser;
  std::string padded;  // the frame's text followed by simdjson's padding

  // One side: an array of [price, quantity] string pairs.
  static bool read_levels(od::value value, LevelSink sink) {
    od::array levels;
    if (value.get_array().get(levels)) return false;
    sink.clear(sink.target);
    for (auto element : levels) {
      od::array pair;
      if (element.get_array().get(pair)) return false;
      Decimal parts[2];
      std::size_t n = 0;
      for (auto part : pair) {
        if (n == 2) return false;
        std::string_view text;
        if (part.get_string().get(text)) return false;
        auto d = Decimal::parse(text);
        if (!d) return false;
        parts[n++] = *d;
      }
      if (n != 2) return false;
      sink.push(sink.target, parts[0], parts[1]);
    }
    return true;
  }

  bool read(std::string_view text, DepthFrameHeader& head, LevelSink bids, LevelSink asks) {
    // The padded copy keeps its capacity: no allocation once frames stop growing.
    padded.assign(text);
    padded.append(simdjson::SIMDJSON_PADDING, ' ');
    od::document doc;
    if (parser.iterate(padded.data(), text.size(), padded.size()).get(doc)) return false;
    od::object object;
    if (doc.get_object().get(object)) return false;

    enum : unsigned {
      kEvent = 1,
      kTime = 2,
      kSymbol = 4,
      kFirst = 8,
      kLast = 16,
      kPrev = 32,
      kBids = 64,
      kAsks = 128,
    };
    unsigned seen = 0;
    std::uint64_t skipped_seen = 0;
    head.event_time.reset();
    head.prev_last_id.reset();
    auto take = [&seen](unsigned bit) {
      if (seen & bit) return false;  // a key met twice
      seen |= bit;
      return true;
    };
    for (auto field : object) {
      std::string_view key;
      if (field.unescaped_key().get(key)) return false;
      od::value value;
      if (field.value().get(value)) return false;
      if (!keys.event_key.empty() && key == keys.event_key) {
        std::string_view event;
        if (!take(kEvent) || value.get_string().get(event) || event != keys.event) return false;
      } else if (!keys.event_time.empty() && key == keys.event_time) {
        if (!take(kTime)) return false;
        bool null = false;
        if (value.is_null().get(null)) return false;
        if (!null) {
          std::uint64_t t = 0;
          if (value.get_uint64().get(t)) return false;
          head.event_time = t;
        }
      } else if (!keys.symbol.empty() && key == keys.symbol) {
        std::string_view symbol;
        if (!take(kSymbol) || value.get_string().get(symbol)) return false;
        head.symbol.assign(symbol);
      } else if (!keys.first_id.empty() && key == keys.first_id) {
        if (!take(kFirst) || value.get_uint64().get(head.first_id)) return false;
      } else if (!keys.last_id.empty() && key == keys.last_id) {
        if (!take(kLast) || value.get_uint64().get(head.last_id)) return false;
      } else if (!keys.prev_last_id.empty() && key == keys.prev_last_id) {
        std::uint64_t prev = 0;
        if (!take(kPrev) || value.get_uint64().get(prev)) return false;
        head.prev_last_id = prev;
      } else if (!keys.bids.empty() && key == keys.bids) {
        if (!take(kBids) || !read_levels(value, bids)) return false;
      } else if (!keys.asks.empty() && key == keys.asks) {
        if (!take(kAsks) || !read_levels(value, asks)) return false;
      } else {
        const auto it = std::find(keys.skipped_numbers.begin(), keys.skipped_numbers.end(), key);
        if (it == keys.skipped_numbers.end()) return false;
        const auto bit = std::uint64_t{1} << (std::distance(keys.skipped_numbers.begin(), it) % 64);
        if (skipped_seen & bit) return false;
        skipped_seen |= bit;
        double number = 0;
        if (value.get_double().get(number)) return false;
      }
    }
    // Nothing may follow the value (the iterator stands past the last token).
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) return false;
    // An event name is required when one is set; the levels and the named ids always.
    const bool complete =
        (keys.event.empty() || (seen & kEvent)) && (keys.symbol.empty() || (seen & kSymbol)) &&
        (keys.first_id.empty() || (seen & kFirst)) && (keys.last_id.empty() || (seen & kLast)) &&
        (seen & kBids) && (seen & kAsks);
    return complete;
  }
};

DepthFrameReader::DepthFrameReader(DepthFrameKeys keys) : impl_(std::make_unique<Impl>()) {
  impl_->keys = std::move(keys);
}
DepthFrameReader::~DepthFrameReader() = default;
DepthFrameReader::DepthFrameReader(DepthFrameReader&&) noexcept = default;
DepthFrameReader& DepthFrameReader::operator=(DepthFrameReader&&) noexcept = default;

bool DepthFrameReader::read(std::string_view text, DepthFrameHeader& head, LevelSink bids,
                            LevelSink asks) {
  return impl_->read(text, head, bids, asks);
}

}  // namespace vantrell::exchange_core
