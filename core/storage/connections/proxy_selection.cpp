#include "core/storage/connections/proxy_selection.h"

#include <array>
#include <optional>

#include <fmt/format.h>

#include "base/serde/content.h"
#include "base/serde/record.h"

namespace vantrell::core::storage::connections {

namespace {

using serde::Content;
using serde::Tok;

constexpr std::array<std::string_view, 4> kTags = {"auto", "direct", "builtin", "custom"};

// The tagged stored form, written through the record writer so that every format lays it out
// like any other record.
struct TaggedUnit {
  std::string kind;
};
BOOST_DESCRIBE_STRUCT(TaggedUnit, (), (kind))
struct TaggedCustom {
  std::string kind;
  std::string name;
};
BOOST_DESCRIBE_STRUCT(TaggedCustom, (), (kind, name))

void serde_record(serde::RecordBuilder<TaggedUnit>& r) {
  r.name("ProxySelection");
}
void serde_record(serde::RecordBuilder<TaggedCustom>& r) {
  r.name("ProxySelection");
}

std::unexpected<SerdeError> fail(SerdeError e) {
  return std::unexpected(std::move(e));
}

std::string describe(const Content& c) {
  return serde::describe(c.token());
}

bool is_text(const Content& c) {
  return c.tok == Tok::Str || c.tok == Tok::Bytes;
}

std::expected<ProxySelectionKind, SerdeError> kind_of(const Content& tag) {
  if (is_text(tag)) {
    for (std::size_t i = 0; i < kTags.size(); ++i) {
      if (tag.s == kTags[i]) return static_cast<ProxySelectionKind>(i);
    }
    const std::string shown = tag.tok == Tok::Bytes ? serde::utf8_lossy(tag.s) : tag.s;
    return fail(SerdeError(fmt::format(
        "unknown variant `{}`, expected one of `auto`, `direct`, `builtin`, `custom`", shown)));
  }
  if (tag.tok == Tok::UInt || (tag.tok == Tok::Int && tag.i >= 0)) {
    const std::uint64_t index = tag.tok == Tok::UInt ? tag.u : static_cast<std::uint64_t>(tag.i);
    if (index < kTags.size()) return static_cast<ProxySelectionKind>(index);
    return fail(SerdeError(
        fmt::format("invalid value: integer `{}`, expected variant index 0 <= i < 4", index)));
  }
  return fail(SerdeError::invalid_type(describe(tag), "variant identifier"));
}

std::expected<std::string, SerdeError> name_of(const Content& c) {
  if (c.tok == Tok::Str) return c.s;
  if (c.tok == Tok::Bytes) {
    if (serde::utf8_error(c.s))
      return fail(SerdeError("invalid value: byte array, expected a string"));
    return c.s;
  }
  return fail(SerdeError::invalid_type(describe(c), "a string"));
}

// The strict reading of a buffered value.
std::expected<ProxySelection, SerdeError> read_tagged(const Content& all) {
  const Content* tag = nullptr;
  std::vector<const Content*> rest;  // map: key, value pairs; sequence: elements
  const bool is_map = all.tok == Tok::MapBegin;
  if (is_map) {
    for (std::size_t i = 0; i + 1 < all.items.size(); i += 2) {
      const Content& key = all.items[i];
      if (is_text(key) && key.s == "kind") {
        if (tag != nullptr) return fail(SerdeError::duplicate_field("kind"));
        tag = &all.items[i + 1];
      } else {
        rest.push_back(&key);
        rest.push_back(&all.items[i + 1]);
      }
    }
  } else if (all.tok == Tok::SeqBegin) {
    for (const Content& item : all.items) {
      if (tag == nullptr) {
        tag = &item;
      } else {
        rest.push_back(&item);
      }
    }
  } else {
    return fail(SerdeError::invalid_type(describe(all), "internally tagged enum ProxySelection"));
  }
  if (tag == nullptr) return fail(SerdeError::missing_field("kind"));

  auto kind = kind_of(*tag);
  if (!kind) return fail(kind.error());
  if (*kind != ProxySelectionKind::Custom) {
    if (!is_map && !rest.empty()) {
      return fail(SerdeError(
          fmt::format("invalid length {}, expected 0 elements in sequence", rest.size())));
    }
    return ProxySelection{*kind, {}};
  }

  if (!is_map) {
    if (rest.empty()) {
      return fail(SerdeError(
          "invalid length 0, expected struct variant ProxySelection::Custom with 1 element"));
    }
    if (rest.size() > 1) {
      return fail(SerdeError(
          fmt::format("invalid length {}, expected 1 element in sequence", rest.size())));
    }
    auto name = name_of(*rest.front());
    if (!name) return fail(name.error());
    return ProxySelection::custom(std::move(*name));
  }
  const Content* name = nullptr;
  for (std::size_t i = 0; i + 1 < rest.size(); i += 2) {
    const Content& key = *rest[i];
    const bool is_name = (is_text(key) && key.s == "name") ||
                         (key.tok == Tok::UInt && key.u == 0) ||
                         (key.tok == Tok::Int && key.i == 0);
    if (!is_name) continue;
    if (name != nullptr) return fail(SerdeError::duplicate_field("name"));
    name = rest[i + 1];
  }
  if (name == nullptr) return fail(SerdeError::missing_field("name"));
  auto text = name_of(*name);
  if (!text) return fail(text.error());
  return ProxySelection::custom(std::move(*text));
}

void write_tagged(serde::Serializer& s, const ProxySelection& v) {
  const std::string tag(proxy_selection_tag(v.kind));
  if (v.kind == ProxySelectionKind::Custom) {
    const TaggedCustom t{tag, v.name};
    serde::write_value(serde::type_desc<TaggedCustom>(), &t, s);
  } else {
    const TaggedUnit t{tag};
    serde::write_value(serde::type_desc<TaggedUnit>(), &t, s);
  }
}

}  // namespace

std::string_view proxy_selection_tag(ProxySelectionKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  return i < kTags.size() ? kTags[i] : std::string_view();
}

serde::Status ProxySelectionCodec::read_typed(serde::Deserializer& de, const serde::Token& first,
                                              ProxySelection& out) const {
  auto all = serde::buffer_content(de, first);
  if (!all) return fail(all.error());
  auto v = read_tagged(*all);
  if (!v) return fail(v.error());
  out = std::move(*v);
  return {};
}

void ProxySelectionCodec::write_typed(serde::Serializer& s, const ProxySelection& v) const {
  write_tagged(s, v);
}

serde::Status ConnectionProxyCodec::read_typed(serde::Deserializer& de, const serde::Token& first,
                                               ProxySelection& out) const {
  auto all = serde::buffer_content(de, first);
  if (!all) return fail(all.error());
  if (all->tok == Tok::Null || all->tok == Tok::Unit) {
    out = ProxySelection::automatic();
    return {};
  }
  if (all->tok == Tok::Str || (all->tok == Tok::Bytes && !serde::utf8_error(all->s))) {
    out = ProxySelection::custom(all->s);
    return {};
  }
  auto v = read_tagged(*all);
  if (!v) return fail(SerdeError("data did not match any variant of untagged enum Compat"));
  out = std::move(*v);
  return {};
}

void ConnectionProxyCodec::write_typed(serde::Serializer& s, const ProxySelection& v) const {
  write_tagged(s, v);
}

const serde::Codec& serde_codec(const ProxySelection*) {
  static const ProxySelectionCodec codec;
  return codec;
}

}  // namespace vantrell::core::storage::connections
