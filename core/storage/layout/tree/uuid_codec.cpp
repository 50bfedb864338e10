#include "core/storage/layout/tree/uuid_codec.h"

#include <fmt/format.h>

#include <cstddef>
#include <cstring>
#include <span>

#include "base/serde/record.h"

namespace vantrell::core::storage::layout::tree {

namespace {

using Unexpected = std::unexpected<SerdeError>;

const serde::TypeDesc& uuid_desc() {
  return serde::codec_desc<LayoutUuid, Uuid>();
}

}  // namespace

serde::Status LayoutUuid::read_typed(serde::Deserializer&, const serde::Token& t, Uuid& out) const {
  if (t.tok == serde::Tok::Bytes && t.s.size() != out.bytes.size()) {
    return Unexpected(
        SerdeError(fmt::format("invalid length: expected 16 bytes, found {}", t.s.size())));
  }
  if (t.tok == serde::Tok::Bytes) {
    std::memcpy(out.bytes.data(), t.s.data(), out.bytes.size());
    return {};
  }
  if (t.tok != serde::Tok::Str) {
    return Unexpected(SerdeError::invalid_type(serde::describe(t), "a UUID string"));
  }
  auto u = Uuid::parse(t.s);
  if (!u) {
    return Unexpected(SerdeError(fmt::format("UUID parsing failed: {}", u.error().to_string())));
  }
  out = *u;
  return {};
}

void LayoutUuid::write_typed(serde::Serializer& s, const Uuid& value) const {
  if (s.human_readable()) {
    s.string(value.to_string());
  } else {
    s.bytes(std::as_bytes(std::span(value.bytes)));
  }
}

serde::Status LayoutUuidList::read_typed(serde::Deserializer& de, const serde::Token& first,
                                         std::vector<Uuid>& out) const {
  if (first.tok != serde::Tok::SeqBegin) {
    return Unexpected(SerdeError::invalid_type(serde::describe(first), "a sequence"));
  }
  out.clear();
  for (;;) {
    auto t = de.next(&uuid_desc());
    if (!t) return Unexpected(t.error());
    if (t->tok == serde::Tok::End) return {};
    Uuid u;
    if (auto st = serde::read_value_from(uuid_desc(), &u, de, *t); !st) return st;
    out.push_back(u);
  }
}

void LayoutUuidList::write_typed(serde::Serializer& s, const std::vector<Uuid>& value) const {
  s.seq_begin(value.size(), serde::SeqKind::Seq);
  for (const Uuid& u : value) {
    s.element();
    uuid_desc().codec->write(s, &u);
  }
  s.seq_end();
}

}  // namespace vantrell::core::storage::layout::tree
