#include "core/storage/settings/order_book/order_book.h"

#include <algorithm>
#include <string>

#include "base/serde/error.h"

namespace vantrell::core::storage::settings::order_book {

namespace {

bool is_blank_byte(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Removes leading and trailing white space (ASCII and the Unicode blanks in UTF-8).
std::string_view trim(std::string_view s) {
  // Unicode white space outside ASCII, as UTF-8 byte sequences.
  static constexpr std::string_view kWide[] = {"\u0085", "\u00A0", "\u1680", "\u2000", "\u2001",
                                               "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
                                               "\u2007", "\u2008", "\u2009", "\u200A", "\u2028",
                                               "\u2029", "\u202F", "\u205F", "\u3000"};
  for (bool changed = true; changed && !s.empty();) {
    changed = false;
    if (is_blank_byte(static_cast<unsigned char>(s.front()))) {
      s.remove_prefix(1);
      changed = true;
      continue;
    }
    if (is_blank_byte(static_cast<unsigned char>(s.back()))) {
      s.remove_suffix(1);
      changed = true;
      continue;
    }
    for (std::string_view w : kWide) {
      if (s.starts_with(w)) {
        s.remove_prefix(w.size());
        changed = true;
        break;
      }
      if (s.ends_with(w)) {
        s.remove_suffix(w.size());
        changed = true;
        break;
      }
    }
  }
  return s;
}

std::optional<Decimal> decimal_of(std::string_view text) {
  auto d = Decimal::parse(text);
  if (!d) return std::nullopt;
  return *d;
}

class PresetTexts final : public serde::TypedCodec<PresetList> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           PresetList& out) const override {
    out.clear();
    if (shared::detail::is_empty_yaml_value(de, first)) return {};
    std::vector<std::string> texts;
    if (auto st =
            serde::read_value_from(serde::type_desc<std::vector<std::string>>(), &texts, de, first);
        !st) {
      return st;
    }
    PresetList values;
    values.reserve(texts.size());
    for (const auto& text : texts) {
      auto v = parse_value_or_range(text);
      if (!v) return std::unexpected(SerdeError::custom(v.error()));
      values.push_back(*v);
    }
    out = std::move(values);
    return {};
  }
  void write_typed(serde::Serializer& s, const PresetList& list) const override {
    s.seq_begin(list.size(), serde::SeqKind::Seq);
    for (const auto& v : list) {
      s.element();
      s.string(to_string(v));
    }
    s.seq_end();
  }
};

}  // namespace

std::expected<ValueOrRange, std::string> parse_value_or_range(std::string_view text) {
  text = trim(text);
  if (auto dash = text.find('-'); dash != std::string_view::npos) {
    auto start = decimal_of(trim(text.substr(0, dash)));
    if (!start) return std::unexpected("invalid range start");
    auto end = decimal_of(trim(text.substr(dash + 1)));
    if (!end) return std::unexpected("invalid range end");
    if (*end < *start) return std::unexpected("range start must be <= range end");
    return ValueOrRange::range(*start, *end);
  }
  auto value = decimal_of(text);
  if (!value) return std::unexpected("invalid decimal value");
  return ValueOrRange::single(*value);
}

std::string to_string(const ValueOrRange& value) {
  if (value.end) return value.start.to_string() + " - " + value.end->to_string();
  return value.start.to_string();
}

const serde::Codec& serde_codec(const PresetList*) {
  static const PresetTexts codec;
  return codec;
}

std::vector<ValueOrRange> Volumes::values_for(ExchangeName exchange) const {
  auto it = quote.exchanges.find(exchange);
  const PresetList& list = it != quote.exchanges.end() ? it->second : quote.default_;
  auto n = static_cast<std::size_t>(std::min<std::uint64_t>(presets, list.size()));
  return std::vector<ValueOrRange>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
}

const OrderBook& OrderBook::for_exchange(ExchangeName exchange) const {
  if (const OrderBook* own = exchange_overrides.get(exchange)) return *own;
  return *this;
}

}  // namespace vantrell::core::storage::settings::order_book
