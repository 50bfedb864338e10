#pragma once
// JSON text deserializers (internal to the serde component): the simdjson fast path and
// our own scanner, which reproduces a failed read with the exact error text and place.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/serde/deserializer.h"
#include "base/serde/json_value.h"

namespace vantrell::serde {

inline constexpr std::size_t kJsonDepthLimit = 128;

// Our own validating JSON scanner. Tracks the place of every token.
class JsonScanner final : public Deserializer {
 public:
  explicit JsonScanner(std::string_view text) : in_(text) {}
  Road road() const override { return Road::JsonText; }
  std::expected<Token, SerdeError> next(const TypeDesc* hint) override;
  void locate(SerdeError& e) const override;
  SerdeError excess_elements(std::optional<std::size_t> len, std::size_t taken) override;
  // After the top-level value: only blanks may follow.
  Status finish();

 private:
  enum class State : std::uint8_t { First, Next, Value };
  struct Frame {
    bool object;
    State state;
  };
  SerdeError error_at(std::string msg, std::size_t index, SerdeError::Kind kind) const;
  SerdeError eof(std::string msg) const;
  void skip_blanks();
  std::expected<Token, SerdeError> value();
  std::expected<Token, SerdeError> string_token(bool key);
  std::expected<Token, SerdeError> number();

  std::string_view in_;
  std::size_t pos_ = 0;
  std::size_t last_ = 0;  // index just past the last token
  std::vector<Frame> stack_;
  std::string scratch_;
  bool started_ = false;
  SerdeError trailing_;
};

// The simdjson fast path: a document-order walk over simdjson's parsed document. Reports
// no places; a failed read is repeated with JsonScanner.
class SimdJsonReader final : public Deserializer {
 public:
  explicit SimdJsonReader(std::string_view text);
  ~SimdJsonReader() override;
  bool parsed() const;
  Road road() const override { return Road::JsonText; }
  std::expected<Token, SerdeError> next(const TypeDesc* hint) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Reads a JSON value tree in key order.
class JsonValueReader final : public Deserializer {
 public:
  explicit JsonValueReader(const JsonValue& root) : root_(&root) {}
  Road road() const override { return Road::JsonValue; }
  std::expected<Token, SerdeError> next(const TypeDesc* hint) override;

 private:
  struct Frame {
    const JsonValue* node;
    std::size_t pos;
    bool key_next;
  };
  const JsonValue* root_;
  std::vector<Frame> stack_;
};

// Builds a value tree from the tokens of a JSON deserializer.
std::expected<JsonValue, SerdeError> build_json_value(Deserializer& de);

}  // namespace vantrell::serde
