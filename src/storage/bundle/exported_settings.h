#pragma once
// The settings bundle document (`ExportedSettings`): one YAML document that carries a user's
// set-up from one installation to another, or keeps it as a backup.
//
//   version: 7
//   config: {general: ..., panes: ..., visibility: ..., sounds: ...}
//   hotkeys: {version: 3, common: [...], ...}
//   theme: {version: 1, palette: {...}, overrides: {...}}
//   themes: {Mine: {version: 1, palette: {...}}}
//   active_theme_name: Mine
//   tabs: '(tabs:[(id:"…",name:"Tab
//   1",panes:(...),layout_customized:false)],active_stack:["…"],active:"…")' connections: [{id:
//   ..., exchange_name: Okx, ..., api_secret: ''}] proxies: {office: {name: office, scheme: Socks5,
//   address: 10.0.0.2:1080, ...}} screener: {mode: ..., ...} symbols: {BTCUSDT: {volumes_base: ...,
//   volumes_quote: null}}
//
// Only `version` is required; every other member is absent when its key is missing or its
// value is a YAML null, and the record never fills in a default for it. Keys that are no
// member are skipped with their values; a member given twice fails. Every member is written,
// an absent one as null.
//
// Themes read in the current or the legacy form and are held as the theme in memory; they
// are written in the current form. The tab list is held as the layout's `Tabs` record and
// stored as compact RON text inside a YAML string; the screener member is the screener
// pane's stored state (`ScreenerPane`), a mapping.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/serde/codec.h"
#include "base/serde/error.h"
#include "base/serde/record.h"
#include "core/storage/connections/connection.h"
#include "core/storage/layout/screener/screener_pane.h"
#include "core/storage/layout/tree/tabs.h"
#include "core/storage/settings/config/config.h"
#include "core/storage/settings/hotkeys/hotkeys.h"
#include "core/storage/connections/dedicated_proxy.h"
#include "core/storage/ui_state/symbols_state.h"
#include "src/storage/theme/styles.h"

namespace vantrell::storage::bundle {

using core::storage::connections::Connection;
using core::storage::layout::screener::ScreenerPane;
using core::storage::layout::tree::Tabs;
using core::storage::settings::config::Config;
using core::storage::settings::hotkeys::Hotkeys;
using core::storage::connections::Proxy;
using core::storage::ui_state::symbols_state::Symbols;
using theme::ThemeSource;

// The `tabs` member: the main window's tab list, held as the record and stored as its compact
// RON text in a YAML string. Reading parses the text at once as `Tabs`; a text that is not
// one fails the bundle with "<line>:<column>: <message>". Null (or a missing key) is absent.
class TabsRonText final : public serde::TypedCodec<std::optional<Tabs>> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           std::optional<Tabs>& out) const override;
  void write_typed(serde::Serializer& s, const std::optional<Tabs>& tabs) const override;
};

struct ExportedSettings {
  std::uint32_t version = 0;
  std::optional<Config> config;
  std::optional<Hotkeys> hotkeys;
  std::optional<ThemeSource> theme;
  std::optional<std::map<std::string, ThemeSource>> themes;
  std::optional<std::string> active_theme_name;
  std::optional<Tabs> tabs;
  std::optional<std::vector<Connection>> connections;
  std::optional<std::map<std::string, Proxy>> proxies;
  std::optional<ScreenerPane> screener;
  std::optional<Symbols> symbols;

  friend bool operator==(const ExportedSettings&, const ExportedSettings&) = default;
};
BOOST_DESCRIBE_STRUCT(ExportedSettings, (),
                      (version, config, hotkeys, theme, themes, active_theme_name, tabs,
                       connections, proxies, screener, symbols))
void serde_record(serde::RecordBuilder<ExportedSettings>& r);

// The member names in declared (and written) order.
inline constexpr std::string_view kBundleMembers[] = {
    "version", "config",      "hotkeys", "theme",    "themes", "active_theme_name",
    "tabs",    "connections", "proxies", "screener", "symbols"};

// Reads one bundle document (YAML, exactly one document; nothing else is checked here, the
// version included).
std::expected<ExportedSettings, SerdeError> read_exported_settings(std::string_view text);

// The YAML text of a bundle.
std::expected<std::string, SerdeError> write_exported_settings(const ExportedSettings& bundle);

}  // namespace vantrell::storage::bundle
