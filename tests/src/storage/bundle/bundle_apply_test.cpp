// Applying an imported bundle: settings and key bindings, symbol settings, user themes and
// the active theme, and the merges of proxies and connections that keep stored secrets.
#include <gtest/gtest.h>

#include <set>

#include "core/sound/sound_settings.h"
#include "src/storage/bundle/apply.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/io.h"
#include "tests/src/storage/theme/theme_test_support.h"

namespace vantrell::storage::bundle {
namespace {

namespace fs = std::filesystem;
using core::market::ExchangeName;
using core::storage::ConfigStore;
using core::storage::StateStore;
using core::storage::connections::ProxyScheme;

TEST(BundleApply, SettingsReplaceAndNameTheFilesToSave) {
  Config config = core::storage::settings::config::default_config();
  config.hotkeys.version = 99;  // the bindings in use

  ExportedSettings bundle{.version = 7};
  EXPECT_TRUE(apply_settings(bundle, config).empty());

  bundle.config = core::storage::settings::config::default_config();
  bundle.config->visibility.header = false;
  bundle.config->sounds.enabled = !bundle.config->sounds.enabled;
  auto saves = apply_settings(bundle, config);
  EXPECT_EQ(saves, (std::vector<PersistTarget>{PersistTarget::config(ConfigStore::General),
                                               PersistTarget::config(ConfigStore::Hotkeys)}));
  EXPECT_FALSE(config.visibility.header);
  EXPECT_EQ(config.hotkeys.version, 99u);  // a bundle without hotkeys keeps the bindings
  EXPECT_EQ(core::sound::sound_settings(), config.sounds);

  ExportedSettings keys{.version = 7};
  keys.hotkeys = Hotkeys{};
  saves = apply_settings(keys, config);
  EXPECT_EQ(saves, std::vector<PersistTarget>{PersistTarget::config(ConfigStore::Hotkeys)});
  EXPECT_EQ(config.hotkeys, Hotkeys{});
  EXPECT_FALSE(config.visibility.header);

  Symbols symbols;
  symbols.map["ETHUSDT"];
  EXPECT_EQ(apply_symbols(ExportedSettings{.version = 7}, symbols), std::nullopt);
  EXPECT_EQ(symbols.map.size(), 1u);
  ExportedSettings with_symbols{.version = 7};
  with_symbols.symbols = Symbols{};
  with_symbols.symbols->map["BTCUSDT"];
  EXPECT_EQ(apply_symbols(with_symbols, symbols), PersistTarget::state(StateStore::Symbols));
  EXPECT_EQ(symbols, *with_symbols.symbols);
}

TEST(BundleApply, ProxiesMergeByNameKeepingStoredPasswords) {
  std::map<std::string, Proxy> stored = {
      {"office", Proxy{"office", ProxyScheme::Http, "10.0.0.1:8080", "u", "hunter2"}},
      {"home", Proxy{"home", ProxyScheme::Socks5, "10.0.0.9:1080", "", ""}},
  };
  const std::map<std::string, Proxy> imported = {
      {"office", Proxy{"office", ProxyScheme::Socks5, "10.0.0.2:1080", "u", ""}},
      {"new", Proxy{"new", ProxyScheme::Http, "10.0.0.3:3128", "", ""}},
  };
  EXPECT_TRUE(merge_proxies(stored, imported));
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored.at("office"),
            (Proxy{"office", ProxyScheme::Socks5, "10.0.0.2:1080", "u", "hunter2"}));
  EXPECT_EQ(stored.at("home").address, "10.0.0.9:1080");  // merged, never removed
  EXPECT_FALSE(merge_proxies(stored, imported));          // nothing new the second time
  ExportedSettings bundle{.version = 7};
  EXPECT_EQ(apply_proxies(bundle, stored), std::nullopt);
  bundle.proxies = imported;
  EXPECT_EQ(apply_proxies(bundle, stored), PersistTarget::data(core::storage::DataStore::Proxies));
  // A password the bundle does bring replaces the stored one.
  EXPECT_TRUE(merge_proxies(
      stored, {{"office", Proxy{"office", ProxyScheme::Socks5, "10.0.0.2:1080", "u", "new"}}}));
  EXPECT_EQ(stored.at("office").password, "new");
}

TEST(BundleApply, ConnectionsMergeByIdKeepingStoredSecrets) {
  Connection a = core::storage::connections::new_connection(ExchangeName::Okx);
  a.api_key = "key-a";
  a.api_secret = "secret-a";
  a.pass = "pass-a";
  a.refresh_token = "refresh-a";
  Connection b = core::storage::connections::new_connection(ExchangeName::Bybit);
  std::vector<Connection> stored = {a, b};

  Connection a2 = a;  // as a bundle brings it
  a2.name = "Main";
  a2.api_secret.clear();
  a2.pass = "";
  a2.refresh_token.reset();
  a2.access_token = "access-new";
  Connection c = core::storage::connections::new_connection(ExchangeName::Gate);
  EXPECT_TRUE(merge_connections(stored, {c, a2}));
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].name, "Main");
  EXPECT_EQ(stored[0].api_secret, "secret-a");
  EXPECT_EQ(stored[0].pass, "pass-a");
  EXPECT_EQ(stored[0].refresh_token, "refresh-a");
  EXPECT_EQ(stored[0].access_token, "access-new");
  EXPECT_EQ(stored[1], b);
  EXPECT_EQ(stored[2], c);  // a new id is appended
  EXPECT_FALSE(merge_connections(stored, {a2}));
  ExportedSettings bundle{.version = 7};
  EXPECT_EQ(apply_connections(bundle, stored), std::nullopt);
  bundle.connections = std::vector<Connection>{};
  EXPECT_EQ(apply_connections(bundle, stored),
            PersistTarget::data(core::storage::DataStore::Connections));
  EXPECT_EQ(stored.size(), 3u);
}

class BundleThemes : public theme::test::DataFolder {
 protected:
  std::set<std::string> theme_files() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(path("themes"))) {
      out.insert(e.path().filename().string());
    }
    return out;
  }
};

TEST_F(BundleThemes, UserThemesBecomeExactlyTheImportedOnes) {
  for (std::string_view name : {"Old.yaml", "Keep.yml", "Dark.yaml", "notes.txt"}) {
    theme::test::write_text(path("themes") / name, "palette: {}\n");
  }
  ThemeSource mine = *theme::builtin_theme("Graphite");
  ThemeSource keep;
  keep.overrides[theme::StyleKey::PaneChartText] = theme::rgba8(9, 9, 9);
  const std::map<std::string, ThemeSource> imported = {
      {"Mine", mine},  {"Keep", keep},    {"", mine},    {"  ", mine},
      {"Light", mine}, {"../evil", mine}, {"a:b", mine}, {"tab\there", mine},
  };
  ASSERT_TRUE(replace_user_themes(imported));
  EXPECT_EQ(theme_files(),
            (std::set<std::string>{"Mine.yaml", "Keep.yaml", "Dark.yaml", "notes.txt"}));
  EXPECT_FALSE(fs::exists(path("evil.yaml")));
  EXPECT_EQ(count("Imported theme name refused, skipped"), 3u);
  EXPECT_EQ(theme::load_named_theme("Mine"), mine);
  EXPECT_EQ(theme::load_named_theme("Keep"), keep);
  EXPECT_EQ(theme::list_themes(), (std::vector<std::string>{"Dark", "Vantrell", "Light", "One Dark",
                                                            "Graphite", "Keep", "Mine"}));
}

TEST_F(BundleThemes, AFailedWriteEndsTheStepAndRemovesNothing) {
  theme::test::write_text(path("themes/Old.yaml"), "palette: {}\n");
  fs::create_directories(path("themes/Mine.yaml"));  // a folder where the file would go
  auto done = replace_user_themes({{"A", ThemeSource{}}, {"Mine", ThemeSource{}}});
  ASSERT_FALSE(done);
  EXPECT_EQ(count("Failed to import user themes"), 1u);
  EXPECT_TRUE(fs::exists(path("themes/Old.yaml")));
}

TEST_F(BundleThemes, ActiveThemeByNameElseTheBundledTheme) {
  ExportedSettings bundle{.version = 7};
  EXPECT_EQ(import_active_theme(bundle, "Dark"), std::nullopt);

  bundle.active_theme_name = "Graphite";
  auto named = import_active_theme(bundle, "Dark");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->name, "Graphite");
  EXPECT_EQ(named->source, *theme::builtin_theme("Graphite"));
  EXPECT_NE(theme::test::read_text(path("theme_settings.ron")).find("Graphite"), std::string::npos);

  // A name that does not load is passed over: the bundled theme becomes the active theme's
  // content, saved to its file when that is a user theme.
  bundle.active_theme_name = "Missing";
  bundle.theme = ThemeSource{};
  bundle.theme->overrides[theme::StyleKey::PaneBackground] = theme::rgba8(1, 1, 1);
  auto content = import_active_theme(bundle, "Mine");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->name, "Mine");
  EXPECT_EQ(content->source, *bundle.theme);
  EXPECT_EQ(theme::load_named_theme("Mine"), *bundle.theme);

  auto builtin = import_active_theme(bundle, "Light");
  ASSERT_TRUE(builtin);
  EXPECT_EQ(builtin->source, *bundle.theme);
  EXPECT_FALSE(fs::exists(path("themes/Light.yaml")));
}

}  // namespace
}  // namespace vantrell::storage::bundle
