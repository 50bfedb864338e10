#include "core/settings/panes/recurring_orders_pane.h"

#include <boost/describe/class.hpp>

#include <variant>

#include "base/serde/codecs/decimal.h"

namespace vantrell::core::settings::panes {

namespace tagged {

// The tagged stored form of a ValueOrRange.
struct SingleValue {
  Decimal value;
};
BOOST_DESCRIBE_STRUCT(SingleValue, (), (value))
void serde_record(serde::RecordBuilder<SingleValue>& r) {
  r.name("Single").shape(serde::Shape::Newtype);
}

struct RangeValue {
  Decimal start;
  Decimal end;
};
BOOST_DESCRIBE_STRUCT(RangeValue, (), (start, end))
void serde_record(serde::RecordBuilder<RangeValue>& r) {
  r.name("Range").shape(serde::Shape::Tuple);
}

struct StoredValueOrRange : std::variant<SingleValue, RangeValue> {
  using variant::variant;
};
void serde_record(serde::VariantBuilder<StoredValueOrRange>& v) {
  v.name("ValueOrRange");
}

}  // namespace tagged

}  // namespace vantrell::core::settings::panes

namespace vantrell::serde {
template <>
const TypeDesc&
codec_desc<core::settings::panes::TaggedValueOrRange, core::settings::order_book::ValueOrRange>() {
  static const TypeDesc d = [] {
    static const core::settings::panes::TaggedValueOrRange codec{};
    TypeDesc t;
    t.kind = Kind::Custom;
    t.codec = &codec;
    t.base = &type_desc<core::settings::panes::tagged::StoredValueOrRange>;
    detail::fill_common<core::settings::order_book::ValueOrRange>(t);
    return t;
  }();
  return d;
}
}  // namespace vantrell::serde

namespace vantrell::core::settings::panes {

serde::Status TaggedValueOrRange::read_typed(serde::Deserializer& de, const serde::Token& first,
                                             ValueOrRange& out) const {
  using namespace tagged;
  StoredValueOrRange stored;
  if (auto st = serde::read_value_from(serde::type_desc<StoredValueOrRange>(), &stored, de, first);
      !st) {
    return st;
  }
  if (const auto* single = std::get_if<SingleValue>(&stored)) {
    out = ValueOrRange::single(single->value);
  } else {
    const auto& range = std::get<RangeValue>(stored);
    out = ValueOrRange::range(range.start, range.end);
  }
  return {};
}

void TaggedValueOrRange::write_typed(serde::Serializer& s, const ValueOrRange& value) const {
  using namespace tagged;
  StoredValueOrRange stored = value.end ? StoredValueOrRange(RangeValue{value.start, *value.end})
                                        : StoredValueOrRange(SingleValue{value.start});
  serde::write_value(serde::type_desc<StoredValueOrRange>(), &stored, s);
}

void serde_record(serde::RecordBuilder<RecurringOrdersPane>& r) {
  using P = RecurringOrdersPane;
  r.name("RecurringOrdersPane").all_defaulted();
  r.field(&P::pair).required();
  r.field(&P::exchange).required();
  r.field(&P::api_key).required();
  r.field(&P::interval).required().codec<TaggedValueOrRange>();
  r.field(&P::volume).required().codec<TaggedValueOrRange>();
  r.field(&P::currency_type).required();
  r.field(&P::smart_main).optional();
  r.field(&P::cloud_id).optional();
  r.field(&P::smart_ratios).codec<shared::ExchangeKeyedMap<std::string>>();
}

}  // namespace vantrell::core::settings::panes
