#include "core/storage/ui_state/drawings.h"

#include <limits>

#include "core/storage/store_table.h"

namespace vantrell::core::storage::ui_state {

namespace {

// The written form of a style: the three fields, under the style's own name.
struct StoredStyle {
  DrawingColor color;
  float width = 0;
  LineStyle style = LineStyle::Solid;
};
BOOST_DESCRIBE_STRUCT(StoredStyle, (), (color, width, style))
void serde_record(serde::RecordBuilder<StoredStyle>& r) {
  r.name("DrawingStyle");
}

}  // namespace

DrawingStyle to_drawing_style(const RawStyle& raw) {
  DrawingStyle out;
  out.color = raw.color;
  out.width = raw.width;
  if (raw.style) {
    out.style = *raw.style;
  } else if (raw.dashed) {
    out.style = LineStyle::Dashed;
  } else {
    out.style = LineStyle::Solid;
  }
  return out;
}

serde::Status GivenLineStyle::read_typed(serde::Deserializer& de, const serde::Token& first,
                                         std::optional<LineStyle>& out) const {
  LineStyle style = LineStyle::Solid;
  if (auto st = serde::read_value_from(serde::type_desc<LineStyle>(), &style, de, first); !st) {
    return st;
  }
  out = style;
  return {};
}

void GivenLineStyle::write_typed(serde::Serializer& s,
                                 const std::optional<LineStyle>& value) const {
  const LineStyle style = value.value_or(LineStyle::Solid);
  serde::write_value(serde::type_desc<LineStyle>(), &style, s);
}

serde::Status DrawingStyleCodec::read_typed(serde::Deserializer& de, const serde::Token& first,
                                            DrawingStyle& out) const {
  RawStyle raw;
  if (auto st = serde::read_value_from(serde::type_desc<RawStyle>(), &raw, de, first); !st) {
    return st;
  }
  out = to_drawing_style(raw);
  return {};
}

void DrawingStyleCodec::write_typed(serde::Serializer& s, const DrawingStyle& value) const {
  const StoredStyle stored{value.color, value.width, value.style};
  serde::write_value(serde::type_desc<StoredStyle>(), &stored, s);
}

const serde::Codec& serde_codec(const DrawingStyle*) {
  static const DrawingStyleCodec codec;
  return codec;
}

DrawingId add_drawing(DrawingsState& state, Drawing drawing) {
  const DrawingId id{state.next_id};
  state.items.emplace_back(id, std::move(drawing));
  if (state.next_id != std::numeric_limits<std::uint64_t>::max()) ++state.next_id;
  return id;
}

const Storage<Drawings>& drawings_store() {
  static const Storage<Drawings> store(store_spec("state/drawings.ron"));
  return store;
}

std::expected<Drawings, StoreError> load_drawings_state() {
  return drawings_store().try_load();
}

std::expected<void, StoreError> save_drawings_state(const Drawings& drawings) {
  return drawings_store().save(drawings);
}

std::expected<void, StoreError> save_drawings_snapshot(const DrawingsSnapshot& snapshot) {
  static const Storage<DrawingsSnapshot> store(store_spec("state/drawings.ron"));
  return store.save(snapshot);
}

}  // namespace vantrell::core::storage::ui_state
