#include "base/serde/yaml/yaml_writer.h"

#include <yaml.h>

#include <fmt/format.h>

#include "base/serde/ron/ron_parser.h"
#include "base/serde/ron/text_forms.h"

namespace vantrell {

struct YamlWriter::Impl {
  yaml_emitter_t emitter{};
  std::string out;
  std::optional<std::string> error;
  bool finished = false;

  static int write_handler(void* data, unsigned char* buffer, size_t size) {
    static_cast<Impl*>(data)->out.append(reinterpret_cast<const char*>(buffer), size);
    return 1;
  }

  Impl() {
    out.reserve(128);
    yaml_emitter_initialize(&emitter);
    yaml_emitter_set_output(&emitter, &Impl::write_handler, this);
    yaml_emitter_set_unicode(&emitter, 1);
    yaml_emitter_set_width(&emitter, -1);
    yaml_event_t e{};
    yaml_stream_start_event_initialize(&e, YAML_UTF8_ENCODING);
    emit(e);
    yaml_document_start_event_initialize(&e, nullptr, nullptr, nullptr, /*implicit=*/1);
    emit(e);
  }
  ~Impl() { yaml_emitter_delete(&emitter); }

  void fail(std::string message) {
    if (!error) error = std::move(message);
  }

  // Takes ownership of the event.
  void emit(yaml_event_t& e) {
    if (error) {
      yaml_event_delete(&e);
      return;
    }
    if (!yaml_emitter_emit(&emitter, &e)) {
      fail(emitter.problem ? emitter.problem : "YAML emitter error");
    }
  }

  static yaml_char_t* chars(std::string_view s) {
    return reinterpret_cast<yaml_char_t*>(const_cast<char*>(s.data()));
  }
};

YamlWriter::YamlWriter() : impl_(std::make_unique<Impl>()) {}
YamlWriter::~YamlWriter() = default;

void YamlWriter::begin_mapping(std::string_view tag) {
  std::string t(tag);
  yaml_event_t e{};
  if (!yaml_mapping_start_event_initialize(&e, nullptr, t.empty() ? nullptr : Impl::chars(t),
                                           t.empty() ? 1 : 0, YAML_BLOCK_MAPPING_STYLE)) {
    impl_->fail("out of memory");
    return;
  }
  impl_->emit(e);
}

void YamlWriter::end_mapping() {
  yaml_event_t e{};
  yaml_mapping_end_event_initialize(&e);
  impl_->emit(e);
}

void YamlWriter::begin_sequence(std::string_view tag) {
  std::string t(tag);
  yaml_event_t e{};
  if (!yaml_sequence_start_event_initialize(&e, nullptr, t.empty() ? nullptr : Impl::chars(t),
                                            t.empty() ? 1 : 0, YAML_BLOCK_SEQUENCE_STYLE)) {
    impl_->fail("out of memory");
    return;
  }
  impl_->emit(e);
}

void YamlWriter::end_sequence() {
  yaml_event_t e{};
  yaml_sequence_end_event_initialize(&e);
  impl_->emit(e);
}

void YamlWriter::write_scalar(std::string_view text, YamlScalarStyle style, std::string_view tag) {
  if (utf8_valid_prefix(text) != text.size()) {
    impl_->fail("invalid UTF-8 in a YAML scalar");
    return;
  }
  yaml_scalar_style_t s = YAML_ANY_SCALAR_STYLE;
  switch (style) {
    case YamlScalarStyle::Plain:
      s = YAML_PLAIN_SCALAR_STYLE;
      break;
    case YamlScalarStyle::SingleQuoted:
      s = YAML_SINGLE_QUOTED_SCALAR_STYLE;
      break;
    case YamlScalarStyle::DoubleQuoted:
      s = YAML_DOUBLE_QUOTED_SCALAR_STYLE;
      break;
    case YamlScalarStyle::Literal:
      s = YAML_LITERAL_SCALAR_STYLE;
      break;
    case YamlScalarStyle::Folded:
      s = YAML_FOLDED_SCALAR_STYLE;
      break;
  }
  std::string t(tag);
  std::string v(text);
  yaml_event_t e{};
  int implicit = t.empty() ? 1 : 0;
  if (!yaml_scalar_event_initialize(&e, nullptr, t.empty() ? nullptr : Impl::chars(t),
                                    Impl::chars(v), static_cast<int>(v.size()), implicit,
                                    implicit, s)) {
    impl_->fail("out of memory");
    return;
  }
  impl_->emit(e);
}

void YamlWriter::write_string(std::string_view text, std::string_view tag) {
  if (text.find('\n') != std::string_view::npos) {
    write_scalar(text, YamlScalarStyle::Literal, tag);
    return;
  }
  if (yaml_scalar::is_ambiguous(text)) {
    write_scalar(text, YamlScalarStyle::SingleQuoted, tag);
    return;
  }
  // Plain where the emitter allows it, quoted otherwise (": ", "#", leading "-", ...).
  if (utf8_valid_prefix(text) != text.size()) {
    impl_->fail("invalid UTF-8 in a YAML scalar");
    return;
  }
  std::string t(tag);
  std::string v(text);
  int implicit = t.empty() ? 1 : 0;
  yaml_event_t e{};
  if (!yaml_scalar_event_initialize(&e, nullptr, t.empty() ? nullptr : Impl::chars(t),
                                    Impl::chars(v), static_cast<int>(v.size()), implicit,
                                    implicit, YAML_ANY_SCALAR_STYLE)) {
    impl_->fail("out of memory");
    return;
  }
  impl_->emit(e);
}

void YamlWriter::write_i64(std::int64_t v) { write_plain(fmt::format("{}", v)); }
void YamlWriter::write_u64(std::uint64_t v) { write_plain(fmt::format("{}", v)); }
void YamlWriter::write_f64(double v) { write_plain(yaml_float_text(v)); }
void YamlWriter::write_f32(float v) { write_plain(yaml_float_text(v)); }

std::expected<std::string, YamlWriteError> YamlWriter::finish() {
  if (!impl_->finished) {
    impl_->finished = true;
    yaml_event_t e{};
    yaml_document_end_event_initialize(&e, /*implicit=*/1);
    impl_->emit(e);
    yaml_stream_end_event_initialize(&e);
    impl_->emit(e);
    if (!impl_->error && !yaml_emitter_flush(&impl_->emitter)) impl_->fail("YAML emitter error");
  }
  if (impl_->error) return std::unexpected(YamlWriteError{*impl_->error});
  if (utf8_valid_prefix(impl_->out) != impl_->out.size()) {
    return std::unexpected(YamlWriteError{"the YAML output is not valid UTF-8"});
  }
  return std::move(impl_->out);
}

}  // namespace vantrell
