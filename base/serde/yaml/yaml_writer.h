#pragma once

// The YAML writer: one document in block style through libyaml's emitter (kept out of this
// header). Mappings hold one `key: value` per line with nested nodes indented two blanks below
// their key; a sequence under a key puts its "- " markers at the key's indentation; empty
// sequences and mappings are `[]` and `{}`. Texts are plain unless they would read back as
// something else (null, a boolean of YAML 1.2 or 1.1, a number, a leading-zero number), in
// which case they are single-quoted; a text with a line break is a literal block; the emitter
// quotes whatever plain style cannot hold. No line is folded. The output is UTF-8.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "base/serde/yaml/yaml_node.h"

namespace vantrell {

struct YamlWriteError {
  std::string message;
};

class YamlWriter {
 public:
  YamlWriter();
  ~YamlWriter();
  YamlWriter(const YamlWriter&) = delete;
  YamlWriter& operator=(const YamlWriter&) = delete;

  // Containers; a tag such as "!Split" names an enum case.
  void begin_mapping(std::string_view tag = {});
  void end_mapping();
  void begin_sequence(std::string_view tag = {});
  void end_sequence();

  // A text by the quoting rule above; with a tag the text is written as it stands.
  void write_string(std::string_view text, std::string_view tag = {});
  // A scalar in an exact style (plain scalars of numbers, names, null).
  void write_scalar(std::string_view text, YamlScalarStyle style, std::string_view tag = {});
  void write_plain(std::string_view text) { write_scalar(text, YamlScalarStyle::Plain); }
  void write_null() { write_plain("null"); }
  void write_bool(bool v) { write_plain(v ? "true" : "false"); }
  void write_i64(std::int64_t v);
  void write_u64(std::uint64_t v);
  void write_f64(double v);
  void write_f32(float v);

  // Ends the document and returns the text, or the first error met.
  std::expected<std::string, YamlWriteError> finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vantrell
