#pragma once
// UUIDs of the window layout (tab ids, the active tab, the activation stack): text in RON and
// YAML (written as 36 lower-case characters with hyphens; read in the hyphenated, simple,
// braced or URN form, in either case), the 16 raw bytes in MessagePack (read from a bin of
// 16 bytes, or from a string holding the text).
#include <vector>

#include "base/crypto/uuid.h"
#include "base/serde/codec.h"

namespace vantrell::core::storage::layout::tree {

class LayoutUuid final : public serde::TypedCodec<Uuid> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           Uuid& out) const override;
  void write_typed(serde::Serializer& s, const Uuid& value) const override;
};

// A list of layout UUIDs, in order, each in the form above.
class LayoutUuidList final : public serde::TypedCodec<std::vector<Uuid>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           std::vector<Uuid>& out) const override;
  void write_typed(serde::Serializer& s, const std::vector<Uuid>& value) const override;
};

}  // namespace vantrell::core::storage::layout::tree
