// The root record of the settings file and its store: sections in order, defaults for absent
// sections, the first-run save, the backup of a file that does not read.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/storage/settings/config/config.h"
#include "tests/core/storage/settings/config/support.h"

namespace {

using namespace settings_config_test;
using namespace vantrell::core::storage::settings::config;
namespace fs = std::filesystem;

TEST(ConfigYaml, AbsentOrEmptySectionsAreTheirDefaults) {
  EXPECT_EQ(read_ok<Config>(Format::Yaml, ""), default_config());
  EXPECT_EQ(read_ok<Config>(Format::Yaml, "general:\n"), default_config());
  EXPECT_EQ(read_ok<Config>(Format::Yaml, "visibility:\n"), default_config());
  Config c = read_ok<Config>(Format::Yaml, "visibility:\n  header: false\n");
  EXPECT_FALSE(c.visibility.header);
  EXPECT_TRUE(c.visibility.trading_locker);
  EXPECT_EQ(default_config(), default_config());
}

TEST(ConfigYaml, WritesSectionsInDeclaredOrderAndDropsUnknownKeys) {
  Config c = read_ok<Config>(Format::Yaml,
                             "sounds:\n  enabled: false\n"
                             "extra:\n  deep:\n    deeper: [1, 2, {x: &a 3}]\n  again: *a\n"
                             "visibility:\n  trading_locker: false\n  unknown: 1\n"
                             "general:\n  language: Russian\n");
  EXPECT_FALSE(c.sounds.enabled);
  EXPECT_FALSE(c.visibility.trading_locker);
  EXPECT_EQ(c.general.language, Language::Russian);
  const std::string out = write(Format::Yaml, c);
  EXPECT_TRUE(out.starts_with("general:\n  trading_enabled: true\n")) << out;
  EXPECT_EQ(out.find("extra"), std::string::npos);
  EXPECT_EQ(out.find("unknown"), std::string::npos);
  auto general = out.find("\ngeneral:"), visibility = out.find("\nvisibility:\n"),
       sounds = out.find("\nsounds:\n");
  EXPECT_TRUE(general == std::string::npos);  // it is the first line
  EXPECT_LT(visibility, sounds);
  EXPECT_NE(out.find("visibility:\n  header: true\n  trading_locker: false\n"), std::string::npos);
  EXPECT_EQ(read_ok<Config>(Format::Yaml, out), c);
}

TEST(ConfigYaml, Errors) {
  // The text the load logs: the path of the failing node, the message and its place.
  EXPECT_EQ(error_of<Config>(Format::Yaml, "general:\n  tick_rate: hz60\n"),
            "general.tick_rate: unknown variant `hz60`, expected one of `Hz30`, `Hz60`, `Hz120` "
            "at line 2 column 14");
  EXPECT_EQ(error_of<Config>(Format::Yaml, "sounds:\n  alarm:\n"),
            "sounds.alarm: missing field `enabled` at line 2 column 9");
  EXPECT_THAT(error_of<Config>(Format::Yaml, "general:\n  language: Russian\ngeneral:\n"),
              ::testing::HasSubstr("duplicate field `general`"));
  EXPECT_THAT(error_of<Config>(Format::Yaml, "visibility: ~\n"),
              ::testing::HasSubstr("invalid type: unit value, expected struct Visibility"));
  EXPECT_THAT(error_of<Config>(Format::Yaml, "- 1\n"), ::testing::HasSubstr("invalid type"));
  EXPECT_THAT(error_of<Config>(Format::Yaml, "a: 1\n---\nb: 2\n"),
              ::testing::HasSubstr("more than one document"));
}

TEST(ConfigYaml, OptionalConfigIsNullOrTheRecord) {
  EXPECT_EQ(write(Format::Yaml, std::optional<Config>{}), "null\n");
  EXPECT_EQ(write(Format::Yaml, std::optional<Config>{default_config()}),
            write(Format::Yaml, default_config()));
}

TEST(ConfigRon, NamesAndTrailingText) {
  Config c = read_ok<Config>(Format::Ron,
                             "Config(visibility: Visibility(header: false), "
                             "Sounds: (enabled: false)) // comment\n");
  EXPECT_FALSE(c.visibility.header);
  EXPECT_TRUE(c.sounds.enabled);  // `Sounds` is no section
  EXPECT_NE(error_of<Config>(Format::Ron, "(visibility: Panes(header: false))"), "ok");
  EXPECT_NE(error_of<Config>(Format::Ron, "(visibility: (header: false)) x"), "ok");
  EXPECT_NE(error_of<Config>(Format::Ron, "(sounds: (), sounds: ())"), "ok");
  EXPECT_EQ(read_ok<Config>(Format::Ron, write(Format::Ron, c)), c);
}

TEST(ConfigMsgpack, EmptyFormsAndSectionsByIndex) {
  using vantrell::from_msgpack;
  for (const std::string& in : {bytes({0x80}), bytes({0x90}), bytes({0xc4, 0x00})}) {
    auto c = from_msgpack<Config>(in);
    ASSERT_TRUE(c) << c.error().to_string();
    EXPECT_EQ(*c, default_config());
  }
  auto by_name = from_msgpack<Config>(bytes({0x81}) + mp("visibility") + bytes({0x81}) +
                                      mp("header") + bytes({0xc2}));
  ASSERT_TRUE(by_name) << by_name.error().to_string();
  EXPECT_FALSE(by_name->visibility.header);
  EXPECT_TRUE(by_name->visibility.trading_locker);

  EXPECT_EQ(from_msgpack<Config>(bytes({})).error().to_string(),
            "IO error while reading marker: failed to fill whole buffer");
  EXPECT_EQ(from_msgpack<Config>(bytes({0xc4, 0x01, 0x05})).error().to_string(),
            "invalid type: integer `5`, expected struct General");
  EXPECT_EQ(from_msgpack<Config>(bytes({0x81, 0xff, 0x80})).error().to_string(),
            "invalid type: integer `-1`, expected field identifier");
  EXPECT_EQ(from_msgpack<Config>(bytes({0x82}) + mp("visibility") + bytes({0x80}) +
                                 mp("visibility") + bytes({0x80}))
                .error()
                .to_string(),
            "duplicate field `visibility`");
  // A key that names no section is skipped with its value; a capital G is no section.
  auto skipped = from_msgpack<Config>(bytes({0x82}) + mp("General") + bytes({0x91, 0x91, 0x90}) +
                                      bytes({0x09, 0x80}));
  ASSERT_TRUE(skipped) << skipped.error().to_string();
  EXPECT_EQ(*skipped, default_config());
  // Written as a map of the sections in order, read back equal.
  Config c;
  c.general.tick_rate = TickRate::Hz120;
  c.sounds.alarm.file = "a.mp3";
  const std::string packed = vantrell::to_msgpack(c);
  EXPECT_EQ(static_cast<unsigned char>(packed[0]) & 0xf0, 0x80);
  EXPECT_EQ(*from_msgpack<Config>(packed), c);
}

// ---- The store ------------------------------------------------------------------------------

std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ConfigStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vantrell-config-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    ::setenv("VANTRELL_DATA_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("VANTRELL_DATA_DIR");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path file() const { return dir_ / "config" / "general.yaml"; }
  std::vector<std::string> backups() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_ / "config")) {
      std::string name = e.path().filename().string();
      if (name.starts_with("general.yaml.corrupt-")) out.push_back(name);
    }
    return out;
  }
  fs::path dir_;
};

TEST_F(ConfigStore, MissingFileGivesTheDefaultsAndSavesThem) {
  EXPECT_EQ(load_config(), default_config());
  ASSERT_TRUE(fs::exists(file()));
  EXPECT_EQ(read_text(file()), write(Format::Yaml, default_config()));
}

TEST_F(ConfigStore, SaveThenLoadKeepsTheRecord) {
  Config c;
  c.general.language = Language::Russian;
  c.visibility.header = false;
  ASSERT_TRUE(save_config(c));
  EXPECT_EQ(load_config(), c);
  EXPECT_TRUE(backups().empty());
}

TEST_F(ConfigStore, UnreadableFileIsBackedUpAndReplacedByTheDefaults) {
  fs::create_directories(file().parent_path());
  const std::string bad = "general:\n  language: Klingon\n";
  { std::ofstream(file()) << bad; }
  EXPECT_EQ(load_config(), default_config());
  auto saved = backups();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved[0].ends_with(".bak"));
  EXPECT_EQ(read_text(dir_ / "config" / saved[0]), bad);
  EXPECT_EQ(read_text(file()), write(Format::Yaml, default_config()));
}

TEST_F(ConfigStore, OtherExtensionsPickTheirFormat) {
  Config c;
  c.general.local_api.port = 6001;
  for (const char* path : {"config/general.ron", "config/general.msgpack"}) {
    auto store = settings_store_at(path);
    ASSERT_TRUE(store.save(c)) << path;
    auto back = store.try_load();
    ASSERT_TRUE(back) << path << ": " << back.error().to_string();
    EXPECT_EQ(*back, c) << path;
  }
  EXPECT_TRUE(read_text(dir_ / "config" / "general.ron").starts_with("(\n    general: (\n"));
}

}  // namespace
