#include "core/settings/hotkeys/store.h"

#include "base/log/log.h"
#include "base/serde/serde.h"
#include "base/serde/yaml/yaml_writer.h"

namespace vantrell::core::settings::hotkeys {

namespace {

void write_entry_yaml(YamlWriter& w, const Hotkey& h) {
  std::string tag = "!";
  tag += group_name(h.hotkey_type.group());
  w.begin_mapping();
  w.write_string("hotkey_type");
  w.write_scalar(action_name(h.hotkey_type), YamlScalarStyle::Plain, tag);
  w.write_string("key_type");
  w.write_plain(h.key_type == KeyType::Named ? "Named" : "Physical");
  w.write_string("continuous");
  w.write_bool(h.continuous);
  w.write_string("key");
  w.write_string(h.key);
  w.write_string("ctrl");
  w.write_bool(h.ctrl);
  w.write_string("shift");
  w.write_bool(h.shift);
  w.write_string("alt");
  w.write_bool(h.alt);
  w.end_mapping();
}

void write_list_yaml(YamlWriter& w, std::string_view name, const HotkeyList& list) {
  w.write_string(name);
  w.begin_sequence();
  for (const Hotkey& h : list) write_entry_yaml(w, h);
  w.end_sequence();
}

// The YAML form: the group is a tag on the action's name ("!OrderBook BuyMarket"), a nesting
// of enums that the generic writer does not produce.
std::expected<std::string, SerdeError> write_yaml(const Hotkeys& h) {
  YamlWriter w;
  w.begin_mapping();
  w.write_string("version");
  w.write_u64(h.version);
  write_list_yaml(w, "common", h.common);
  write_list_yaml(w, "tab", h.tab);
  write_list_yaml(w, "pane", h.pane);
  write_list_yaml(w, "order_book", h.order_book);
  write_list_yaml(w, "chart", h.chart);
  w.end_mapping();
  auto text = w.finish();
  if (!text)
    return std::unexpected(SerdeError(text.error().message, SerdeError::Kind::Unsupported));
  return std::move(*text);
}

}  // namespace

std::expected<Hotkeys, SerdeError> read_hotkeys(storage::StorageFormat format,
                                                std::string_view bytes) {
  return from_bytes<Hotkeys>(storage::serde_format(format), bytes);
}

std::expected<std::string, SerdeError> write_hotkeys(storage::StorageFormat format,
                                                     const Hotkeys& hotkeys) {
  if (format == storage::StorageFormat::Yaml) return write_yaml(hotkeys);
  return to_bytes(storage::serde_format(format), hotkeys);
}

const storage::Storage<Hotkeys>& hotkeys_store() {
  static const storage::Storage<Hotkeys> store(
      storage::StoreSpec{std::string(kHotkeysPath), std::string(kHotkeysLabel)});
  return store;
}

std::expected<Hotkeys, storage::StoreError> load_hotkeys() {
  return hotkeys_store().try_load();
}

std::expected<void, storage::StoreError> save_hotkeys(const Hotkeys& hotkeys) {
  return hotkeys_store().save(hotkeys);
}

Hotkeys init_hotkeys() {
  Hotkeys h = normalize_hotkeys(hotkeys_store().load());
  if (auto saved = save_hotkeys(h); !saved) {
    VLOG_ERROR(kLogTarget, "Failed to save hotkeys", kv("error", saved.error()));
  }
  return h;
}

}  // namespace vantrell::core::settings::hotkeys
