#include "src/storage/bundle/exported_settings.h"

#include <utility>

#include "base/serde/serde.h"

namespace vantrell::storage::bundle {

serde::Status TabsRonText::read_typed(serde::Deserializer&, const serde::Token& first,
                                      std::optional<Tabs>& out) const {
  if (first.tok == serde::Tok::Null || first.tok == serde::Tok::Unit) {
    out.reset();
    return {};
  }
  if (first.tok != serde::Tok::Str) {
    return std::unexpected(SerdeError::invalid_type(serde::describe(first), "a string"));
  }
  auto tabs = core::storage::layout::tree::deserialize_tabs(first.s);
  if (!tabs) return std::unexpected(SerdeError::custom(tabs.error().to_string()));
  out = std::move(*tabs);
  return {};
}

void TabsRonText::write_typed(serde::Serializer& s, const std::optional<Tabs>& tabs) const {
  if (!tabs) {
    s.null();
    return;
  }
  auto text = core::storage::layout::tree::serialize_tabs_compact(*tabs);
  if (!text) {
    s.fail(std::move(text.error()));
    return;
  }
  s.string(*text);
}

void serde_record(serde::RecordBuilder<ExportedSettings>& r) {
  r.name("ExportedSettings");
  r.field(&ExportedSettings::version).required();
  r.field(&ExportedSettings::tabs).codec<TabsRonText>();
}

std::expected<ExportedSettings, SerdeError> read_exported_settings(std::string_view text) {
  return from_bytes<ExportedSettings>(Format::Yaml, text);
}

std::expected<std::string, SerdeError> write_exported_settings(const ExportedSettings& bundle) {
  return to_bytes(Format::Yaml, bundle);
}

}  // namespace vantrell::storage::bundle
