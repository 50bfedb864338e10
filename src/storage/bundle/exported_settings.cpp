#include "src/storage/bundle/exported_settings.h"

#include <utility>

#include "base/serde/codecs/json_value.h"
#include "base/serde/ron/ron_parser.h"
#include "base/serde/serde.h"

namespace vantrell::storage::bundle {

namespace {

class TabsText final : public serde::TypedCodec<BundleTabs> {
 public:
  serde::Status read_typed(serde::Deserializer&, const serde::Token& first,
                           BundleTabs& out) const override {
    if (first.tok != serde::Tok::Str) {
      return std::unexpected(SerdeError::invalid_type(serde::describe(first), "a string"));
    }
    // The tab list must be one RON value; its reading as `Tabs` is the layout's business.
    if (auto parsed = parse_ron(first.s); !parsed) {
      return std::unexpected(SerdeError::custom(parsed.error().to_string()));
    }
    out.ron = std::string(first.s);
    return {};
  }
  void write_typed(serde::Serializer& s, const BundleTabs& tabs) const override {
    s.string(tabs.ron);
  }
};

class ScreenerMapping final : public serde::TypedCodec<BundleScreener> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           BundleScreener& out) const override {
    if (first.tok != serde::Tok::MapBegin) {
      return std::unexpected(
          SerdeError::invalid_type(serde::describe(first), "struct ScreenerPane"));
    }
    return serde::read_value_from(serde::type_desc<JsonValue>(), &out.value, de, first);
  }
  void write_typed(serde::Serializer& s, const BundleScreener& screener) const override {
    serde::write_value(serde::type_desc<JsonValue>(), &screener.value, s);
  }
};

}  // namespace

const serde::Codec& serde_codec(const BundleTabs*) {
  static const TabsText codec;
  return codec;
}

const serde::Codec& serde_codec(const BundleScreener*) {
  static const ScreenerMapping codec;
  return codec;
}

void serde_record(serde::RecordBuilder<ExportedSettings>& r) {
  r.name("ExportedSettings");
  r.field(&ExportedSettings::version).required();
}

std::expected<ExportedSettings, SerdeError> read_exported_settings(std::string_view text) {
  return from_bytes<ExportedSettings>(Format::Yaml, text);
}

std::expected<std::string, SerdeError> write_exported_settings(const ExportedSettings& bundle) {
  return to_bytes(Format::Yaml, bundle);
}

}  // namespace vantrell::storage::bundle
