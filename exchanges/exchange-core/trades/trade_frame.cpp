#include "exchanges/exchange-core/trades/trade_frame.h"

#include <simdjson.h>

#include <algorithm>
#include <cassert>

namespace vantrell::exchange_core {

namespace od = simdjson::ondemand;

struct TradeFrameReader::Impl {
  TradeFrameKeys keys;
  od::parser parser;
  std::string padded;  // the frame's text followed by simdjson's padding

  static bool read_decimal(od::value value, Decimal& out) {
    std::string_view text;
    if (value.get_string().get(text)) return false;
    auto d = Decimal::parse(text);
    if (!d) return false;
    out = *d;
    return true;
  }

  // The bit of `key` in a list of keys (none: -1), kept apart from the fixed keys' bits.
  static int index_of(const std::vector<std::string_view>& list, std::string_view key) {
    const auto it = std::find(list.begin(), list.end(), key);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
  }

  bool read(std::string_view text, TradeFrame& out) {
    // The padded copy keeps its capacity: no allocation once frames stop growing.
    padded.assign(text);
    padded.append(simdjson::SIMDJSON_PADDING, ' ');
    od::document doc;
    if (parser.iterate(padded.data(), text.size(), padded.size()).get(doc)) return false;
    od::object object;
    if (doc.get_object().get(object)) return false;

    enum : std::uint64_t {
      kEvent = 1,
      kSymbol = 2,
      kPrice = 4,
      kQty = 8,
      kTime = 16,
      kMaker = 32,
      kFixed = 6,  // the bits above; then the ids', the skipped numbers' and bools'
    };
    const std::size_t ids = keys.ids.size();
    const std::size_t numbers = keys.skipped_numbers.size();
    const std::size_t bools = keys.skipped_bools.size();
    std::uint64_t seen = 0;
    auto take = [&seen](std::uint64_t bit) {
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
      } else if (key == keys.symbol) {
        std::string_view symbol;
        if (!take(kSymbol) || value.get_string().get(symbol)) return false;
        out.symbol.assign(symbol);
      } else if (key == keys.price) {
        if (!take(kPrice) || !read_decimal(value, out.price)) return false;
      } else if (key == keys.qty) {
        if (!take(kQty) || !read_decimal(value, out.qty)) return false;
      } else if (key == keys.time) {
        if (!take(kTime) || value.get_uint64().get(out.time)) return false;
      } else if (key == keys.buyer_is_maker) {
        if (!take(kMaker) || value.get_bool().get(out.buyer_is_maker)) return false;
      } else if (const int id = index_of(keys.ids, key); id >= 0) {
        if (!take(std::uint64_t{1} << (kFixed + id))) return false;
        if (value.get_uint64().get(out.ids[static_cast<std::size_t>(id)])) return false;
      } else if (const int n = index_of(keys.skipped_numbers, key); n >= 0) {
        if (!take(std::uint64_t{1} << (kFixed + ids + static_cast<std::size_t>(n)))) return false;
        double number = 0;
        if (value.get_double().get(number)) return false;
      } else if (const int b = index_of(keys.skipped_bools, key); b >= 0) {
        if (!take(std::uint64_t{1} << (kFixed + ids + numbers + static_cast<std::size_t>(b)))) {
          return false;
        }
        bool flag = false;
        if (value.get_bool().get(flag)) return false;
      } else if (const int t = index_of(keys.skipped_strings, key); t >= 0) {
        const std::size_t bit = kFixed + ids + numbers + bools + static_cast<std::size_t>(t);
        if (!take(std::uint64_t{1} << bit)) return false;
        std::string_view skipped;
        if (value.get_string().get(skipped)) return false;
      } else {
        return false;
      }
    }
    // Nothing may follow the value (the iterator stands past the last token).
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS) return false;
    // Every named key once; the skipped ones may be missing.
    std::uint64_t required = kSymbol | kPrice | kQty | kTime | kMaker;
    if (!keys.event_key.empty()) required |= kEvent;
    for (std::size_t i = 0; i < ids; ++i) required |= std::uint64_t{1} << (kFixed + i);
    return (seen & required) == required;
  }
};

TradeFrameReader::TradeFrameReader(TradeFrameKeys keys) : impl_(std::make_unique<Impl>()) {
  assert(keys.ids.size() <= kMaxTradeIds);
  assert(kMaxTradeIds + keys.skipped_numbers.size() + keys.skipped_bools.size() +
             keys.skipped_strings.size() <=
         58);
  impl_->keys = std::move(keys);
}
TradeFrameReader::~TradeFrameReader() = default;
TradeFrameReader::TradeFrameReader(TradeFrameReader&&) noexcept = default;
TradeFrameReader& TradeFrameReader::operator=(TradeFrameReader&&) noexcept = default;

bool TradeFrameReader::read(std::string_view text, TradeFrame& out) {
  return impl_->read(text, out);
}

}  // namespace vantrell::exchange_core
