#pragma once
// The buffered content tree: a value read once from any deserializer and replayed later,
// in document order, with repeated keys and integer widths kept. Tagged and untagged enums
// read through it. Internal to the serde component.
#include <cstdint>
#include <string>
#include <vector>

#include "base/serde/deserializer.h"

namespace vantrell::serde {

struct Content {
  Tok tok = Tok::Unit;
  std::uint8_t width = 64;
  bool b = false;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double f = 0;
  std::string s;                // Str, Bytes
  std::vector<Content> items;   // Seq: elements; Map: key, value, key, value, ...
  Token token() const;          // the scalar token, or the container's begin token
};

// Reads the rest of a value whose first token is `first` into a content tree.
std::expected<Content, SerdeError> buffer_content(Deserializer& de, const Token& first);

class ContentDeserializer final : public Deserializer {
 public:
  explicit ContentDeserializer(const Content& root) : root_(&root) {}
  Road road() const override { return Road::Content; }
  std::expected<Token, SerdeError> next(const TypeDesc* hint) override;
  Status skip(const Token& first) override;
  SerdeError excess_elements(std::optional<std::size_t> len, std::size_t taken) override;

 private:
  struct Frame {
    const Content* node;
    std::size_t pos;
  };
  const Content* root_;
  std::vector<Frame> stack_;
};

// UTF-8 checks with the texts of the readers ("invalid utf-8 sequence of 1 bytes from
// index 0", "incomplete utf-8 byte sequence from index 3").
std::optional<std::string> utf8_error(std::string_view bytes);
// The bytes as text, each invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace vantrell::serde
