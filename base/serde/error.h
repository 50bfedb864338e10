#pragma once
// The one error type of the serialization layer. Its text is the reader's or writer's own
// message ("missing field `name`", "invalid type: null, expected a string", ...), followed,
// for readers of text formats, by the place of the fault (" at line 3 column 7").
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vantrell {

class SerdeError {
 public:
  // What a data error is about, beside its text, so that engines can reword or locate it
  // without reading the text. Errors built from a text alone are `Custom`.
  struct Custom {
    friend bool operator==(const Custom&, const Custom&) = default;
  };
  struct MissingField {
    std::string key;
    friend bool operator==(const MissingField&, const MissingField&) = default;
  };
  struct DuplicateField {
    std::string key;
    friend bool operator==(const DuplicateField&, const DuplicateField&) = default;
  };
  struct UnknownVariant {
    std::string name;                   // the name met (invalid UTF-8 replaced)
    std::vector<std::string> expected;  // the valid names, in declared order
    friend bool operator==(const UnknownVariant&, const UnknownVariant&) = default;
  };
  struct InvalidLength {
    std::size_t length = 0;
    std::string expected;
    friend bool operator==(const InvalidLength&, const InvalidLength&) = default;
  };
  struct InvalidType {
    std::string found;
    std::string expected;
    friend bool operator==(const InvalidType&, const InvalidType&) = default;
  };
  struct InvalidValue {
    std::string found;
    std::string expected;
    friend bool operator==(const InvalidValue&, const InvalidValue&) = default;
  };
  using Detail = std::variant<Custom, MissingField, DuplicateField, UnknownVariant, InvalidLength,
                              InvalidType, InvalidValue>;

  enum class Kind : std::uint8_t {
    Data,         // the value does not fit the type (missing field, invalid type, ...)
    Syntax,       // the input is not well-formed in its format
    Eof,          // the input ends inside a value
    Unsupported,  // no engine for the format, or a value the format cannot hold
  };

  SerdeError() = default;
  explicit SerdeError(std::string message, Kind kind = Kind::Data)
      : message_(std::move(message)), kind_(kind) {}

  // The message without the place of the fault.
  const std::string& message() const { return message_; }
  Kind kind() const { return kind_; }
  const Detail& detail() const { return detail_; }
  // The detail as one alternative, or null.
  template <class D>
  const D* detail_if() const {
    return std::get_if<D>(&detail_);
  }
  // The same error with another text, keeping the kind, the detail and the place.
  SerdeError with_message(std::string message) const {
    SerdeError e = *this;
    e.message_ = std::move(message);
    return e;
  }
  bool has_position() const { return line_ != 0; }
  std::size_t line() const { return line_; }
  std::size_t column() const { return column_; }
  void set_position(std::size_t line, std::size_t column) {
    line_ = line;
    column_ = column;
  }

  // The display text: the message, then " at line L column C" when the place is known.
  std::string to_string() const;

  friend bool operator==(const SerdeError&, const SerdeError&) = default;

  // The common error kinds, with their exact texts.
  static SerdeError missing_field(std::string_view key);
  static SerdeError duplicate_field(std::string_view key);
  // "invalid length N, expected <expected>"
  static SerdeError invalid_length(std::size_t length, std::string_view expected);
  // "invalid type: <found>, expected <expected>"; `found` is one of the descriptions below.
  static SerdeError invalid_type(std::string_view found, std::string_view expected);
  // "invalid value: <found>, expected <expected>"
  static SerdeError invalid_value(std::string_view found, std::string_view expected);
  // "unknown variant `x`, expected `a` or `b`" / "expected one of `a`, `b`, `c`" /
  // "there are no variants".
  static SerdeError unknown_variant(std::string_view name, std::span<const std::string> names);
  static SerdeError custom(std::string message) { return SerdeError(std::move(message)); }

 private:
  SerdeError(std::string message, Detail detail)
      : message_(std::move(message)), detail_(std::move(detail)) {}

  std::string message_;
  Kind kind_ = Kind::Data;
  Detail detail_;
  std::size_t line_ = 0;
  std::size_t column_ = 0;
};

// Descriptions of a value found where another was expected, as the error texts word them.
namespace found {
std::string boolean(bool value);              // boolean `true`
std::string signed_integer(std::int64_t v);   // integer `-5`
std::string unsigned_integer(std::uint64_t v);  // integer `5`
std::string floating(double v);               // floating point `0.5` (shortest round trip)
std::string string(std::string_view text);    // string "text" with escapes
inline constexpr std::string_view kNull = "null";
inline constexpr std::string_view kUnit = "unit value";
inline constexpr std::string_view kSequence = "sequence";
inline constexpr std::string_view kMap = "map";
inline constexpr std::string_view kBytes = "byte array";
inline constexpr std::string_view kOption = "Option value";
}  // namespace found

// "`a` or `b`", "one of `a`, `b`, `c`", or "there are no variants"/"there are no fields" for
// an empty list (`what` names the items).
std::string expected_one_of(std::span<const std::string> names, std::string_view what = "variants");

// Shortest text of a double that reads back as the same value; integral values keep ".0".
std::string shortest_double(double value);
std::string shortest_float(float value);

}  // namespace vantrell
