// Dispatch of whole reads and writes by format.
#include "base/error/panic.h"
#include "base/serde/serde.h"

namespace vantrell::serde {

namespace {

class JsonEngine final : public FormatEngine {
 public:
  Status read(std::string_view input, const TypeDesc& desc, void* out) const override {
    return read_json(input, desc, out);
  }
  std::expected<std::string, SerdeError> write(const TypeDesc& desc, const void* value) const override {
    return write_json(desc, value, true);
  }
};

class MsgPackEngine final : public FormatEngine {
 public:
  Status read(std::string_view input, const TypeDesc& desc, void* out) const override {
    return read_msgpack(input, desc, out);
  }
  std::expected<std::string, SerdeError> write(const TypeDesc& desc, const void* value) const override {
    return write_msgpack(desc, value);
  }
};

SerdeError not_available() { return SerdeError("format not available", SerdeError::Kind::Unsupported); }

}  // namespace

const FormatEngine* format_engine(Format format) {
  static const JsonEngine json;
  static const MsgPackEngine msgpack;
  switch (format) {
    case Format::Json: return &json;
    case Format::MessagePack: return &msgpack;
    case Format::Ron:
#ifdef VANTRELL_SERDE_HAS_RON
      return &ron_engine();
#else
      return nullptr;
#endif
    case Format::Yaml:
#ifdef VANTRELL_SERDE_HAS_YAML
      return &yaml_engine();
#else
      return nullptr;
#endif
  }
  return nullptr;
}

Status read_format(Format format, std::string_view input, const TypeDesc& desc, void* out) {
  const FormatEngine* e = format_engine(format);
  if (!e) return std::unexpected(not_available());
  return e->read(input, desc, out);
}

std::expected<std::string, SerdeError> write_format(Format format, const TypeDesc& desc, const void* value) {
  const FormatEngine* e = format_engine(format);
  if (!e) return std::unexpected(not_available());
  return e->write(desc, value);
}

void unwritable(const SerdeError& error) { panic("value cannot be written: " + error.to_string()); }

}  // namespace vantrell::serde
