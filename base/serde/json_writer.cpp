// JSON text writer: compact, or pretty with two blanks of indentation.
#include <cmath>
#include <string>
#include <vector>

#include "base/serde/json_string.h"
#include "base/serde/serde.h"
#include "base/serde/serializer.h"

namespace vantrell::serde {

namespace {

class JsonWriter final : public Serializer {
 public:
  explicit JsonWriter(bool pretty) : pretty_(pretty) {}
  std::string take() { return std::move(out_); }

  void null() override { scalar("null"); }
  void unit() override { scalar("null"); }
  void boolean(bool v) override { scalar(v ? "true" : "false"); }
  void integer(std::int64_t v, std::uint8_t) override { scalar(std::to_string(v)); }
  void unsigned_integer(std::uint64_t v, std::uint8_t) override { scalar(std::to_string(v)); }
  void floating(double v, std::uint8_t width) override {
    if (!std::isfinite(v)) {
      if (key_) return fail(SerdeError("key must be a string", SerdeError::Kind::Unsupported));
      return scalar("null");
    }
    scalar(width == 32 ? shortest_float(static_cast<float>(v)) : shortest_double(v));
  }
  void string(std::string_view v) override {
    key_ = false;
    quoted(v);
  }
  void bytes(std::span<const std::byte> v) override {
    if (key_) return fail(SerdeError("key must be a string", SerdeError::Kind::Unsupported));
    seq_begin(v.size(), SeqKind::Seq);
    for (auto b : v) {
      element();
      unsigned_integer(static_cast<unsigned>(b), 8);
    }
    seq_end();
  }

  void seq_begin(std::size_t, SeqKind) override { open('['); }
  void element() override { separator(); }
  void seq_end() override { close(']'); }

  void map_begin(std::size_t) override { open('{'); }
  void key() override {
    separator();
    key_ = true;
  }
  void value() override { out_ += pretty_ ? ": " : ":"; }
  void map_end() override { close('}'); }

  void struct_begin(const TypeDesc&, std::size_t) override { open('{'); }
  void field(std::string_view name) override {
    separator();
    quoted(name);
    value();
  }
  void struct_end() override { close('}'); }

  void unit_variant(const TypeDesc&, std::size_t, std::string_view name) override { string(name); }
  void variant_begin(const TypeDesc&, std::size_t, std::string_view name, Shape) override {
    open('{');
    field(name);
  }
  void variant_end() override { close('}'); }

 private:
  void scalar(std::string_view text) {
    if (key_) {
      key_ = false;
      if (text == "null") return fail(SerdeError("key must be a string", SerdeError::Kind::Unsupported));
      out_ += '"';
      out_ += text;
      out_ += '"';
      return;
    }
    out_ += text;
  }
  void open(char c) {
    if (key_) {
      key_ = false;
      fail(SerdeError("key must be a string", SerdeError::Kind::Unsupported));
    }
    out_ += c;
    first_.push_back(true);
  }
  void close(char c) {
    bool empty = first_.back();
    first_.pop_back();
    if (pretty_ && !empty) newline();
    out_ += c;
  }
  void separator() {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
    if (pretty_) newline();
  }
  void newline() {
    out_ += '\n';
    out_.append(first_.size() * 2, ' ');
  }
  void quoted(std::string_view v) { append_json_string(out_, v); }

  bool pretty_;
  bool key_ = false;
  std::string out_;
  std::vector<bool> first_;
};

}  // namespace

std::expected<std::string, SerdeError> write_json(const TypeDesc& desc, const void* value, bool pretty) {
  JsonWriter w(pretty);
  write_value(desc, value, w);
  if (w.error()) return std::unexpected(*w.error());
  return w.take();
}

}  // namespace vantrell::serde
