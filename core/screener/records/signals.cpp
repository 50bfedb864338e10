#include "core/screener/records/signals.h"

#include <array>
#include <string>
#include <utility>

#include "base/serde/content.h"
#include "base/serde/serde.h"

namespace vantrell::core::screener::records {

namespace {

using serde::Content;
using serde::ContentDeserializer;
using serde::Status;
using serde::Tok;
using serde::Token;

std::string expecting(const TaggedForm& form) {
  return "internally tagged enum " + std::string(form.name);
}

Status fail(SerdeError e) {
  return std::unexpected(std::move(e));
}

// The case a tag selects.
std::expected<std::size_t, SerdeError> case_of(const TaggedForm& form, const Content& tag) {
  if (tag.tok == Tok::Str) {
    for (std::size_t i = 0; i < form.cases.size(); ++i) {
      if (form.cases[i].tag == tag.s) return i;
    }
    if (form.fallback) return *form.fallback;
    std::vector<std::string> names;
    for (const TaggedCase& c : form.cases) names.emplace_back(c.tag);
    return std::unexpected(SerdeError::unknown_variant(tag.s, names));
  }
  if (tag.tok == Tok::UInt && form.index_tags) {
    if (tag.u < form.cases.size()) return static_cast<std::size_t>(tag.u);
    if (form.fallback) return *form.fallback;
  }
  return std::unexpected(SerdeError::invalid_type(serde::describe(tag.token()), expecting(form)));
}

// Reads the fields of case `index` from `fields` (a map without the tag, or the sequence of
// the values after it).
Status read_case(const TaggedForm& form, std::size_t index, const Content& fields,
                 void* (*emplace)(void*, std::size_t), void* out) {
  void* alt = emplace(out, index);
  const TaggedCase& c = form.cases[index];
  if (c.desc == nullptr) {
    // A case without fields ignores every other key; in the array form it is the tag alone.
    if (fields.tok == Tok::SeqBegin && !fields.items.empty()) {
      return fail(SerdeError::invalid_length(fields.items.size() + 1,
                                             "tag of " + expecting(form) + " alone"));
    }
    return {};
  }
  ContentDeserializer cd(fields);
  const serde::TypeDesc& desc = *c.desc();
  auto first = cd.next(&desc);
  if (!first) return fail(first.error());
  return serde::read_value_from(desc, alt, cd, *first);
}

}  // namespace

serde::Status read_tagged(const TaggedForm& form, serde::Deserializer& de,
                          const serde::Token& first, void* (*emplace)(void*, std::size_t),
                          void* out) {
  if (first.tok != Tok::MapBegin && first.tok != Tok::SeqBegin) {
    return fail(SerdeError::invalid_type(serde::describe(first), expecting(form)));
  }
  auto all = serde::buffer_content(de, first);
  if (!all) return fail(all.error());

  if (all->tok == Tok::SeqBegin) {
    if (all->items.empty()) return fail(SerdeError::invalid_length(0, expecting(form)));
    auto index = case_of(form, all->items.front());
    if (!index) return fail(index.error());
    Content rest;
    rest.tok = Tok::SeqBegin;
    rest.items.assign(std::make_move_iterator(all->items.begin() + 1),
                      std::make_move_iterator(all->items.end()));
    return read_case(form, *index, rest, emplace, out);
  }

  Content rest;
  rest.tok = Tok::MapBegin;
  const Content* tag = nullptr;
  for (std::size_t j = 0; j + 1 < all->items.size(); j += 2) {
    const Content& key = all->items[j];
    if (key.tok == Tok::Str && key.s == "type") {
      if (tag) return fail(SerdeError::duplicate_field("type"));
      tag = &all->items[j + 1];
      continue;
    }
    rest.items.push_back(std::move(all->items[j]));
    rest.items.push_back(std::move(all->items[j + 1]));
  }
  if (!tag) return fail(SerdeError::missing_field("type"));
  auto index = case_of(form, *tag);
  if (!index) return fail(index.error());
  return read_case(form, *index, rest, emplace, out);
}

void write_tagged(const TaggedForm& form, serde::Serializer& s, std::size_t index,
                  const void* fields) {
  const TaggedCase& c = form.cases[index];
  const serde::TypeDesc* desc = c.desc ? c.desc() : nullptr;
  std::size_t n = 1;
  if (desc) {
    for (const serde::FieldDesc& f : desc->fields) n += f.runtime_only ? 0 : 1;
  }
  s.map_begin(n);
  s.key();
  s.string("type");
  s.value();
  s.string(c.tag);
  if (desc) {
    for (const serde::FieldDesc& f : desc->fields) {
      if (f.runtime_only) continue;
      s.key();
      s.string(f.name);
      s.value();
      serde::write_value(f.type(), f.cget(fields), s);
    }
  }
  s.map_end();
}

const TaggedForm& SignalKind::form() {
  static constexpr std::array<TaggedCase, 4> cases{{
      {"activity", &desc_of<signal_kind::Activity>},
      {"density", &desc_of<signal_kind::Density>},
      {"identical_prints", &desc_of<signal_kind::IdenticalPrints>},
      {"unknown", nullptr},
  }};
  static const TaggedForm f{"SignalKind", cases, 3, true};
  return f;
}

const TaggedForm& ServerMessage::form() {
  static constexpr std::array<TaggedCase, 4> cases{{
      {"snapshot", &desc_of<server_message::Snapshot>},
      {"snapshot_chunk", &desc_of<server_message::SnapshotChunk>},
      {"signal", &desc_of<server_message::SignalMessage>},
      {"ping", nullptr},
  }};
  static const TaggedForm f{"ServerMessage", cases, std::nullopt, false};
  return f;
}

const TaggedForm& PollResponse::form() {
  static constexpr std::array<TaggedCase, 3> cases{{
      {"snapshot", &desc_of<poll_response::Snapshot>},
      {"snapshot_page", &desc_of<poll_response::SnapshotPage>},
      {"delta", &desc_of<poll_response::Delta>},
  }};
  static const TaggedForm f{"PollResponse", cases, std::nullopt, false};
  return f;
}

const serde::Codec& serde_codec(const SignalKind*) {
  static const TaggedCodec<SignalKind> codec;
  return codec;
}

const serde::Codec& serde_codec(const ServerMessage*) {
  static const TaggedCodec<ServerMessage> codec;
  return codec;
}

const serde::Codec& serde_codec(const PollResponse*) {
  static const TaggedCodec<PollResponse> codec;
  return codec;
}

std::expected<ServerMessage, SerdeError> read_server_message(std::string_view json) {
  return from_json<ServerMessage>(json);
}

std::expected<PollResponse, SerdeError> read_poll_response(std::string_view json) {
  return from_json<PollResponse>(json);
}

}  // namespace vantrell::core::screener::records
