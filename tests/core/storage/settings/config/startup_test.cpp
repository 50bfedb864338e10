// The start-up step of the settings files against a temporary data folder: the first run,
// the second run, a file that does not read, a save that fails; and the persist step's job.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/log/capture.h"
#include "core/storage/settings/config/startup.h"
#include "core/storage/settings/hotkeys/store.h"
#include "tests/core/storage/settings/config/support.h"

namespace {

using namespace settings_config_test;
using namespace vantrell::core::storage::settings::config;
using vantrell::LogLevel;
using vantrell::core::storage::ConfigStore;
using vantrell::log::LogCapture;
namespace fs = std::filesystem;
namespace hk = vantrell::core::storage::settings::hotkeys;

std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_text(const fs::path& p, std::string_view text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// The four sections of the file (the bindings are a file of their own).
bool same_file_content(const Config& a, const Config& b) {
  return a.general == b.general && a.panes == b.panes && a.visibility == b.visibility &&
         a.sounds == b.sounds;
}

class SettingsStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vantrell-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    ::setenv("VANTRELL_DATA_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("VANTRELL_DATA_DIR");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path general() const { return dir_ / "config" / "general.yaml"; }
  fs::path hotkeys() const { return dir_ / "config" / "hotkeys.yaml"; }
  std::vector<std::string> config_files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_ / "config")) {
      out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path dir_;
};

TEST_F(SettingsStartup, FirstRunWritesBothFiles) {
  Config c = load_settings_at_startup();
  EXPECT_TRUE(same_file_content(c, default_config()));
  EXPECT_EQ(config_files(), (std::vector<std::string>{"general.yaml", "hotkeys.yaml"}));
  EXPECT_EQ(read_text(general()), write(Format::Yaml, default_config()));
  EXPECT_EQ(c.hotkeys, hk::normalize_hotkeys(hk::default_hotkeys()));
  auto stored = hk::load_hotkeys();
  ASSERT_TRUE(stored) << stored.error().to_string();
  EXPECT_EQ(*stored, c.hotkeys);
}

TEST_F(SettingsStartup, SecondRunKeepsTheUserValuesAndWritesTheFileWhole) {
  write_text(general(),
             "panes:\n  links:\n    count: 3\n    show_linked: false\n    show_linked_quote: true\n"
             "general:\n  language: Russian\n"
             "obsolete: 1\n");
  Config c = load_settings_at_startup();
  EXPECT_EQ(c.general.language, Language::Russian);
  EXPECT_EQ(c.panes.links.count, 100u);  // every link the views offer
  EXPECT_FALSE(c.panes.links.show_linked);
  const std::string text = read_text(general());
  EXPECT_EQ(text, write(Format::Yaml, c));
  EXPECT_TRUE(text.starts_with("general:\n")) << text;
  EXPECT_EQ(text.find("obsolete"), std::string::npos);
  EXPECT_EQ(load_settings_at_startup(), c);
  EXPECT_EQ(read_text(general()), text);
}

TEST_F(SettingsStartup, OrderBookAndChartSettingsAreBroughtIntoTheirBoundsAndSaved) {
  Config stored;
  stored.panes.order_book.max_depth = 5;
  stored.panes.order_book.scroll_step = 0;
  stored.panes.chart.top_padding = 900;
  stored.panes.chart.trades_limit = 0;
  ASSERT_TRUE(save_config(stored));

  Config c = load_settings_at_startup();

  EXPECT_EQ(c.panes.order_book.max_depth, 10u);
  EXPECT_EQ(c.panes.order_book.scroll_step, 1u);
  EXPECT_EQ(c.panes.chart.top_padding, 500u);
  EXPECT_EQ(c.panes.chart.trades_limit, 1u);
  EXPECT_TRUE(same_file_content(load_config(), c));  // written back as normalised
}

TEST_F(SettingsStartup, FileThatDoesNotReadIsBackedUp) {
  const std::string bad = "general:\n  tick_rate: hz60\n";
  write_text(general(), bad);
  LogCapture log;
  EXPECT_TRUE(same_file_content(load_settings_at_startup(), default_config()));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Config load error, creating default storage"));
  std::vector<std::string> files = config_files();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_TRUE(files[1].starts_with("general.yaml.corrupt-") && files[1].ends_with(".bak"))
      << files[1];
  EXPECT_EQ(read_text(dir_ / "config" / files[1]), bad);
  EXPECT_EQ(read_text(general()), write(Format::Yaml, default_config()));
}

TEST_F(SettingsStartup, FailedSaveIsLoggedAndTheLoadedSettingsStay) {
  // A folder in the file's place: it cannot be read, is never replaced, and saves are refused.
  fs::create_directories(general());
  LogCapture log;
  Config c = load_settings_at_startup();
  EXPECT_TRUE(same_file_content(c, default_config()));
  bool logged = false;
  for (const auto& e : log.events()) {
    if (e.message == "Failed to save config") {
      logged =
          e.level == LogLevel::Error && e.target == kLogTarget && e.field_text("error").has_value();
    }
  }
  EXPECT_TRUE(logged);
  EXPECT_TRUE(fs::is_directory(general()));
  EXPECT_TRUE(fs::is_regular_file(hotkeys()));
}

TEST_F(SettingsStartup, SaveJobsWriteACopyOfTheirFile) {
  Config c = load_settings_at_startup();
  c.general.language = Language::Russian;
  c.hotkeys.version = 7;
  auto general_job = config_save_job(c, ConfigStore::General);
  auto hotkeys_job = config_save_job(c, ConfigStore::Hotkeys);
  c.general.language = Language::English;  // the jobs saved what was there when they were made
  ASSERT_TRUE(general_job());
  ASSERT_TRUE(hotkeys_job());
  EXPECT_EQ(load_config().general.language, Language::Russian);
  auto bindings = hk::load_hotkeys();
  ASSERT_TRUE(bindings) << bindings.error().to_string();
  EXPECT_EQ(bindings->version, 7u);
}

}  // namespace
