#include "exchanges/bitrue/records/metadata.h"

#include "base/serde/content.h"
#include "base/serde/serde.h"

namespace vantrell::exchanges::bitrue::records {

namespace {

using serde::Content;
using serde::Status;
using serde::Tok;
using serde::Token;

constexpr std::string_view kTag = "filterType";
constexpr std::string_view kExpecting = "internally tagged enum Filter";

// The variant a tag text selects.
Filter filter_for_tag(std::string_view tag) {
  if (tag == "PRICE_FILTER") return PriceFilter{};
  if (tag == "LOT_SIZE") return LotSizeFilter{};
  return OtherFilter{};
}

std::expected<Filter, SerdeError> tag_value(const Token& t) {
  if (t.tok != Tok::Str)
    return std::unexpected(SerdeError::invalid_type(serde::describe(t), "a string"));
  return filter_for_tag(t.s);
}

// Reads the variant's fields from `de`, whose next value starts with `first`.
Status read_fields(Filter& out, serde::Deserializer& de, const Token& first) {
  if (auto* p = std::get_if<PriceFilter>(&out)) {
    return serde::read_value_from(serde::type_desc<PriceFilter>(), p, de, first);
  }
  if (auto* l = std::get_if<LotSizeFilter>(&out)) {
    return serde::read_value_from(serde::type_desc<LotSizeFilter>(), l, de, first);
  }
  return {};
}

Status read_object(serde::Deserializer& de, const Token& first, Filter& out) {
  auto content = serde::buffer_content(de, first);
  if (!content) return std::unexpected(content.error());
  // The tag may stand anywhere among the members; the others are held until it is known.
  Content fields;
  fields.tok = Tok::MapBegin;
  std::optional<Filter> selected;
  const auto& items = content->items;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
    const Content& key = items[i];
    if (key.tok == Tok::Str && key.s == kTag) {
      if (selected) return std::unexpected(SerdeError::duplicate_field(kTag));
      auto f = tag_value(items[i + 1].token());
      if (!f) return std::unexpected(f.error());
      selected = std::move(*f);
      continue;
    }
    fields.items.push_back(key);
    fields.items.push_back(items[i + 1]);
  }
  if (!selected) return std::unexpected(SerdeError::missing_field(kTag));
  out = std::move(*selected);
  if (std::holds_alternative<OtherFilter>(out)) return {};
  serde::ContentDeserializer held(fields);
  auto begin = held.next(nullptr);
  if (!begin) return std::unexpected(begin.error());
  return read_fields(out, held, *begin);
}

Status read_array(serde::Deserializer& de, const Token& first, Filter& out) {
  auto tag = de.next(nullptr);
  if (!tag) return std::unexpected(tag.error());
  if (tag->tok == Tok::End) return std::unexpected(SerdeError::missing_field(kTag));
  auto f = tag_value(*tag);
  if (!f) return std::unexpected(f.error());
  out = std::move(*f);
  if (std::holds_alternative<OtherFilter>(out)) {
    auto end = de.next(nullptr);
    if (!end) return std::unexpected(end.error());
    if (end->tok != Tok::End) return std::unexpected(de.excess_elements(first.len, 1));
    return {};
  }
  // The rest of the array is the variant's fields in declared order.
  return read_fields(out, de, Token::seq());
}

struct PriceWire {
  std::string filter_type;
  std::uint32_t price_scale = 0;
  std::optional<Decimal> tick_size;
};
BOOST_DESCRIBE_STRUCT(PriceWire, (), (filter_type, price_scale, tick_size))
void serde_record(serde::RecordBuilder<PriceWire>& r) {
  r.name("Filter").rename_all(serde::RenameRule::Camel);
}

struct LotSizeWire {
  std::string filter_type;
  std::uint32_t volume_scale = 0;
  std::optional<Decimal> step_size;
  std::optional<Decimal> min_val;
};
BOOST_DESCRIBE_STRUCT(LotSizeWire, (), (filter_type, volume_scale, step_size, min_val))
void serde_record(serde::RecordBuilder<LotSizeWire>& r) {
  r.name("Filter").rename_all(serde::RenameRule::Camel);
}

struct OtherWire {
  std::string filter_type;
};
BOOST_DESCRIBE_STRUCT(OtherWire, (), (filter_type))
void serde_record(serde::RecordBuilder<OtherWire>& r) {
  r.name("Filter").rename_all(serde::RenameRule::Camel);
}

}  // namespace

serde::Status FilterCodec::read_typed(serde::Deserializer& de, const serde::Token& first,
                                      Filter& out) const {
  switch (first.tok) {
    case Tok::MapBegin:
      return read_object(de, first, out);
    case Tok::SeqBegin:
      return read_array(de, first, out);
    default:
      return std::unexpected(SerdeError::invalid_type(serde::describe(first), kExpecting));
  }
}

void FilterCodec::write_typed(serde::Serializer& s, const Filter& v) const {
  if (auto* p = std::get_if<PriceFilter>(&v)) {
    PriceWire w{"PRICE_FILTER", p->price_scale, p->tick_size};
    serde::write_value(serde::type_desc<PriceWire>(), &w, s);
  } else if (auto* l = std::get_if<LotSizeFilter>(&v)) {
    LotSizeWire w{"LOT_SIZE", l->volume_scale, l->step_size, l->min_val};
    serde::write_value(serde::type_desc<LotSizeWire>(), &w, s);
  } else {
    OtherWire w{"Other"};
    serde::write_value(serde::type_desc<OtherWire>(), &w, s);
  }
}

const serde::Codec& serde_codec(const Filter*) {
  static const FilterCodec codec;
  return codec;
}

std::expected<std::vector<Contract>, SerdeError> deserialize_bitrue_contracts(
    std::string_view json) {
  return from_json<std::vector<Contract>>(json);
}

std::expected<std::vector<Symbol>, SerdeError> deserialize_bitrue_symbols(std::string_view json) {
  return from_json<std::vector<Symbol>>(json);
}

std::expected<Filter, SerdeError> deserialize_bitrue_filter(std::string_view json) {
  return from_json<Filter>(json);
}

}  // namespace vantrell::exchanges::bitrue::records
