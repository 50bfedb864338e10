// Writing settings bundles: the members each group brings, blank secrets, the file and its
// folder, the error contexts, and reading back what was written.
#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "src/storage/bundle/bundle.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/io.h"
#include "tests/src/storage/theme/theme_test_support.h"

namespace vantrell::storage::bundle {
namespace {

using core::market::ExchangeName;
using core::storage::connections::ProxyScheme;

// Every member filled, with secrets in the connections and the proxies.
ExportedSettings everything() {
  ExportedSettings v;
  v.version = 1;  // never taken: the export writes its own
  v.config = core::storage::settings::config::default_config();
  v.config->visibility.header = false;
  v.hotkeys = core::storage::settings::hotkeys::Hotkeys{};
  v.hotkeys->tab.pop_back();
  v.theme = *theme::builtin_theme("Light");
  v.themes = std::map<std::string, ThemeSource>{{"Mine", *theme::builtin_theme("Graphite")},
                                                {"Other", ThemeSource{}}};
  v.themes->at("Other").overrides[theme::StyleKey::PaneChartText] = theme::rgba8(1, 2, 3);
  v.active_theme_name = "Mine";
  // A tab name with YAML's own marks: the RON text must still come back whole.
  v.tabs = core::storage::layout::tree::single_tab("Main: #1 'x'");
  Connection c = core::storage::connections::new_connection(ExchangeName::Okx);
  c.api_key = "key";
  c.api_secret = "s3cr3t-value";
  c.pass = "pass-value";
  c.access_token = "t0ken-value";
  v.connections = std::vector<Connection>{c};
  v.proxies = std::map<std::string, Proxy>{
      {"office", Proxy{"office", ProxyScheme::Socks5, "10.0.0.2:1080", "u", "hunter2"}}};
  v.screener = core::storage::layout::screener::ScreenerPane{};
  v.screener->mode = core::storage::layout::screener::ScreenerMode::Rude;
  v.screener->pinned_ratio = 0.5f;
  Symbols symbols;
  symbols.map["BTCUSDT"].volumes_base.active = 2;
  v.symbols = symbols;
  return v;
}

constexpr BundleSections kAll{true, true, true, true, true};

TEST(BundleExport, NoGroupWritesVersionAndTenNulls) {
  auto text = write_exported_settings(build_exported_settings({}, everything()));
  ASSERT_TRUE(text) << text.error().to_string();
  EXPECT_EQ(*text,
            "version: 7\nconfig: null\nhotkeys: null\ntheme: null\nthemes: null\n"
            "active_theme_name: null\ntabs: null\nconnections: null\nproxies: null\n"
            "screener: null\nsymbols: null\n");
}

TEST(BundleExport, EachGroupBringsItsMembers) {
  struct Case {
    BundleSections sections;
    std::vector<std::string_view> members;
  };
  const Case cases[] = {
      {{.connections = true}, {"connections", "proxies"}},
      {{.settings = true}, {"config", "hotkeys"}},
      {{.themes = true}, {"theme", "themes", "active_theme_name"}},
      {{.screener = true}, {"screener"}},
      {{.layout = true}, {"tabs", "symbols"}},
  };
  for (const auto& c : cases) {
    ExportedSettings b = build_exported_settings(c.sections, everything());
    EXPECT_EQ(b.version, kBundleVersion);
    std::vector<std::string_view> present;
    if (b.config) present.push_back("config");
    if (b.hotkeys) present.push_back("hotkeys");
    if (b.theme) present.push_back("theme");
    if (b.themes) present.push_back("themes");
    if (b.active_theme_name) present.push_back("active_theme_name");
    if (b.tabs) present.push_back("tabs");
    if (b.connections) present.push_back("connections");
    if (b.proxies) present.push_back("proxies");
    if (b.screener) present.push_back("screener");
    if (b.symbols) present.push_back("symbols");
    EXPECT_EQ(present, c.members);
  }
  // The screener group without a screener pane: nothing to write.
  ExportedSettings none = everything();
  none.screener.reset();
  EXPECT_FALSE(build_exported_settings({.screener = true}, std::move(none)).screener);
}

TEST(BundleExport, SecretsAreWrittenBlankInTheirPlaces) {
  auto text = write_exported_settings(build_exported_settings(kAll, everything()));
  ASSERT_TRUE(text) << text.error().to_string();
  for (std::string_view secret : {"s3cr3t-value", "pass-value", "t0ken-value", "hunter2"}) {
    EXPECT_EQ(text->find(secret), std::string::npos) << secret;
  }
  EXPECT_NE(text->find("  api_secret: ''\n  pass: ''\n"), std::string::npos) << *text;
  // An absent optional field leaves no key.
  EXPECT_NE(text->find("  access_token: ''\n"), std::string::npos) << *text;
  EXPECT_EQ(text->find("refresh_token"), std::string::npos) << *text;
  EXPECT_NE(text->find("    password: ''\n"), std::string::npos);
  EXPECT_NE(text->find("  api_key: key\n"), std::string::npos);
}

TEST(BundleExport, WrittenBundlesReadBackWhole) {
  ExportedSettings want = build_exported_settings(kAll, everything());
  auto text = write_exported_settings(want);
  ASSERT_TRUE(text) << text.error().to_string();
  // The tab list is one string holding its compact RON text; themes in the current form.
  const std::string ron = *core::storage::layout::tree::serialize_tabs_compact(*want.tabs);
  EXPECT_EQ(ron.find('\n'), std::string::npos);
  EXPECT_NE(text->find("\ntabs: "), std::string::npos) << *text;
  EXPECT_EQ(core::storage::layout::tree::deserialize_tabs(ron), *want.tabs);
  EXPECT_NE(text->find("themes:\n  Mine:\n    version: 1\n    palette:\n"), std::string::npos);
  EXPECT_NE(text->find("  Other:\n    version: 1\n"), std::string::npos);
  auto back = import_settings_bundle(*text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, want);
  auto again = write_exported_settings(*back);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *text);
}

class BundleExportFile : public theme::test::DataFolder {};

TEST_F(BundleExportFile, CreatesTheFolderChainAndReplacesTheFile) {
  const auto dest = path("a/b/c/vantrell-settings.yaml");
  ASSERT_TRUE(export_settings_bundle({.themes = true}, everything(), dest));
  auto first = import_settings_bundle(theme::test::read_text(dest));
  ASSERT_TRUE(first) << first.error().message();
  EXPECT_EQ(first->active_theme_name, "Mine");

  ASSERT_TRUE(export_settings_bundle({}, everything(), dest));
  auto second = import_settings_bundle(theme::test::read_text(dest));
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, ExportedSettings{.version = 7});
  // The bundle names the user's accounts: only its owner reads it.
  EXPECT_EQ(std::filesystem::status(dest).permissions() & std::filesystem::perms::group_read,
            std::filesystem::perms::none);
}

TEST_F(BundleExportFile, FailuresCarryTheirContext) {
  theme::test::write_text(path("file"), "x");
  auto no_folder = export_settings_bundle({}, everything(), path("file/sub/b.yaml"));
  ASSERT_FALSE(no_folder);
  EXPECT_EQ(no_folder.error().to_string(), "creating destination directory");
  ASSERT_TRUE(no_folder.error().cause);

  std::filesystem::create_directories(path("dir.yaml"));
  auto on_folder = export_settings_bundle({}, everything(), path("dir.yaml"));
  ASSERT_FALSE(on_folder);
  EXPECT_EQ(on_folder.error().to_string(), "writing settings bundle");

  // A member that cannot be written: the whole export fails and the member is named.
  ExportedSettings bad = everything();
  bad.active_theme_name.reset();
  bad.screener->min_spread = "\xFF\xFE";
  auto unwritable = export_settings_bundle(kAll, bad, path("bad.yaml"));
  ASSERT_FALSE(unwritable);
  EXPECT_EQ(unwritable.error().to_string(), "serializing settings bundle");
  EXPECT_FALSE(std::filesystem::exists(path("bad.yaml")));
  std::vector<std::string> sections;
  for (const auto& e : logs_.events()) {
    if (e.message == "bundle section failed to serialize") {
      sections.push_back(e.field_text("section").value_or(""));
    }
  }
  EXPECT_EQ(sections, std::vector<std::string>{"screener"});
}

TEST_F(BundleExportFile, UserThemesAreGatheredFromTheirFiles) {
  ThemeSource mine;
  mine.overrides[theme::StyleKey::PaneBackground] = theme::rgba8(1, 2, 3);
  ASSERT_TRUE(theme::save_theme_file(mine, path("themes/Mine.yaml")));
  ASSERT_TRUE(theme::save_theme_file(*theme::builtin_theme("Light"), path("themes/Short.YML")));
  ASSERT_TRUE(theme::save_theme_file(mine, path("themes/Dark.yaml")));  // not a user theme
  ASSERT_TRUE(theme::save_theme_file(mine, path("themes/Other.ron")));  // not listed either
  theme::test::write_text(path("themes/Broken.yaml"), "palette: [\n");
  const std::map<std::string, ThemeSource> want = {{"Mine", mine},
                                                   {"Short", *theme::builtin_theme("Light")}};
  EXPECT_EQ(gather_user_themes(), want);
  EXPECT_EQ(count("Failed to load theme file"), 0u);
}

}  // namespace
}  // namespace vantrell::storage::bundle
