// Theme files, loading by name with its fallbacks, the theme settings and the catalogue.
#include "src/storage/theme/io.h"
#include "src/storage/theme/builtin.h"
#include "src/storage/theme/catalogue.h"
#include "src/storage/theme/settings.h"
#include "theme_test_support.h"

namespace vantrell::storage::theme {
namespace {

namespace fs = std::filesystem;
using test::read_text;
using test::write_text;

class ThemeFiles : public test::DataFolder {};

TEST_F(ThemeFiles, BuiltinNamesNeverReadTheFolder) {
  write_text(path("themes/Light.yaml"), "version: 1\npalette: {accent: '#010101'}\n");
  auto light = load_named_theme("Light");
  ASSERT_TRUE(light);
  EXPECT_EQ(*light, *builtin_theme("Light"));
  EXPECT_EQ(count("Failed to load theme file"), 0u);
}

TEST_F(ThemeFiles, UserThemeLoadsAndACurrentFileIsNeverWritten) {
  const std::string text =
      "palette: {accent: '#010101'}\noverrides: {pane.chart.text: '#020202'}\n";
  write_text(path("themes/night.yaml"), text);
  auto night = load_named_theme("night");
  ASSERT_TRUE(night);
  EXPECT_EQ(night->palette.accent, rgba8(1, 1, 1));
  EXPECT_EQ(night->overrides.at(StyleKey::PaneChartText), rgba8(2, 2, 2));
  EXPECT_EQ(read_text(path("themes/night.yaml")), text);
}

TEST_F(ThemeFiles, MissingOrBrokenThemesLogAndGiveNothing) {
  EXPECT_FALSE(load_named_theme("absent"));
  auto e = logs_.find("Failed to load theme file");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->level, LogLevel::Warn);
  EXPECT_EQ(e->target, "vantrell::storage::theme::io");
  EXPECT_EQ(e->field_text("path"), path("themes/absent.yaml").string());

  write_text(path("themes/broken.yaml"), "version: 1\n");
  EXPECT_FALSE(load_named_theme("broken"));
  EXPECT_EQ(logs_.events().back().field_text("error"),
            "data did not match any variant of untagged enum ThemeFile");

  // Only ".yaml" is looked for by name.
  write_text(path("themes/other.yml"), "palette: {}\n");
  EXPECT_FALSE(load_named_theme("other"));
  // Names that would leave the themes folder never become paths.
  write_text(path("escape.yaml"), "palette: {}\n");
  for (auto name : {"../escape", "..", ".", "a/b", ""})
    EXPECT_FALSE(load_named_theme(name)) << name;
}

TEST_F(ThemeFiles, LegacyFileIsRewrittenInTheCurrentFormOnLoad) {
  ThemeSource source = *builtin_theme("Graphite");
  write_text(path("themes/old.yaml"), test::legacy_yaml(test::legacy_matching(source)));
  auto loaded = load_named_theme("old");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, source);
  const std::string rewritten = read_text(path("themes/old.yaml"));
  EXPECT_EQ(rewritten, *builtin_theme_text("Graphite"));
  auto again = read_theme_document(core::storage::StorageFormat::Yaml, rewritten);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->is_legacy());
}

TEST_F(ThemeFiles, FormatFollowsTheExtension) {
  ThemeSource src;
  src.overrides[StyleKey::ToastInfo] = rgba8(9, 8, 7, 6);
  for (auto name : {"t.ron", "t.msgpack", "t.MsgPack", "t.yml", "t.json"}) {
    fs::path p = fs::path("themes") / name;
    ASSERT_TRUE(save_theme_file(src, p)) << name;
    auto doc = load_theme_file(p);
    ASSERT_TRUE(doc) << name;
    EXPECT_EQ(theme_source_from_document(*doc), src) << name;
  }
  EXPECT_TRUE(read_text(path("themes/t.json")).starts_with("version: 1\n"));
  // An absolute path is used as it is.
  ASSERT_TRUE(save_theme_file(src, path("elsewhere/abs.yaml")));
  EXPECT_TRUE(load_theme_file(path("elsewhere/abs.yaml")));
}

TEST_F(ThemeFiles, ListingShowsBuiltinsThenSortedUserThemes) {
  for (auto name :
       {"zeta.yaml", "Alpha.YAML", "night.YaMl", "b.yml", "Dark.yaml", "dark.yaml", "Vantrell.yml",
        "One Dark.YAML", "One Dark 2.yaml", "n.json", "plain", "x.yaml.bak", ".yaml", "..yaml"}) {
    write_text(path("themes") / name, "palette: {}\n");
  }
  const std::vector<std::string> want = {"Dark",     "Vantrell", "Light", "One Dark",
                                         "Graphite", ".",        "Alpha", "One Dark 2",
                                         "b",        "dark",     "night", "zeta"};
  EXPECT_EQ(list_themes(), want);
}

TEST_F(ThemeFiles, PalettePreviewsPreferTheEditedPalette) {
  write_text(path("themes/mine.yaml"), "palette: {accent: '#010101'}\n");
  write_text(path("themes/bad.yaml"), "nope\n");
  Palette edited;
  edited.accent = rgba8(5, 5, 5);
  const std::vector<std::string> names = {"Dark", "Light", "mine", "bad", "edited"};
  auto previews = theme_palette_previews(names, "edited", edited);
  EXPECT_EQ(previews.size(), 4u);
  EXPECT_EQ(previews.at("Light"), builtin_theme("Light")->palette);
  EXPECT_EQ(previews.at("mine").accent, rgba8(1, 1, 1));
  EXPECT_EQ(previews.at("edited"), edited);
  EXPECT_FALSE(previews.contains("bad"));
  auto edited_mine = theme_palette_previews(names, "mine", edited);
  EXPECT_EQ(edited_mine.at("mine"), edited);
}

// ---- theme settings ----------------------------------------------------------------------

class ThemeSettingsLoad : public test::DataFolder {};

TEST_F(ThemeSettingsLoad, MissingFileGivesDarkAndCreatesIt) {
  auto loaded = load_theme_settings();
  EXPECT_EQ(loaded.settings.active_name, "Dark");
  EXPECT_EQ(loaded.source, *builtin_theme("Dark"));
  EXPECT_EQ(loaded.styles, resolve_theme(loaded.source));
  EXPECT_NE(read_text(path("theme_settings.ron")).find("active_name: \"Dark\""), std::string::npos);
}

TEST_F(ThemeSettingsLoad, OldNamesAreReplacedAndSaved) {
  write_text(path("theme_settings.ron"), "(active_name: \"Warp Default\", extra: 1)");
  auto loaded = load_theme_settings();
  EXPECT_EQ(loaded.settings.active_name, "Graphite");
  EXPECT_EQ(loaded.source, *builtin_theme("Graphite"));
  auto stored = theme_settings_store().try_load();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->active_name, "Graphite");
}

TEST_F(ThemeSettingsLoad, UnknownThemeFallsBackToDarkWithoutRewritingTheFile) {
  const std::string text = "(active_name: \"dark\")";
  write_text(path("theme_settings.ron"), text);
  auto loaded = load_theme_settings();
  EXPECT_EQ(loaded.settings.active_name, "Dark");
  EXPECT_EQ(loaded.source, *builtin_theme("Dark"));
  EXPECT_EQ(read_text(path("theme_settings.ron")), text);
  auto e = logs_.find("Active theme 'dark' not found, falling back to 'Dark'");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->level, LogLevel::Warn);
}

TEST_F(ThemeSettingsLoad, CorruptFileIsBackedUpAndReplacedByTheDefault) {
  write_text(path("theme_settings.ron"), "(other: \"x\")");
  auto loaded = load_theme_settings();
  EXPECT_EQ(loaded.settings.active_name, "Dark");
  bool backup = false;
  for (const auto& e : fs::directory_iterator(dir_)) {
    backup |= e.path().filename().string().starts_with("theme_settings.ron.corrupt-");
  }
  EXPECT_TRUE(backup);
  EXPECT_EQ(theme_settings_store().try_load()->active_name, "Dark");
}

TEST_F(ThemeSettingsLoad, UserThemeIsActivated) {
  write_text(path("themes/night.yaml"), "palette: {accent: '#010101'}\n");
  ASSERT_TRUE(save_theme_settings("night"));
  auto loaded = load_theme_settings();
  EXPECT_EQ(loaded.settings.active_name, "night");
  EXPECT_EQ(loaded.styles[StyleKey::ButtonsPrimaryBackground], rgba8(1, 1, 1));
}

// ---- catalogue ---------------------------------------------------------------------------

class ThemeCatalogue : public test::DataFolder {
 protected:
  ThemeState state() {
    ThemeState s;
    s.theme_names = list_themes();
    activate_theme(s, "Dark", *builtin_theme("Dark"));
    return s;
  }
};

TEST_F(ThemeCatalogue, CreateRefusesBadNamesAndWritesNothing) {
  ThemeState s = state();
  struct Case {
    std::string_view name;
    std::string message;
  };
  const Case cases[] = {
      {" \t\n", "Theme name cannot be empty"},
      {"Graphite", "Cannot overwrite the built-in theme 'Graphite'"},
      {"Dark", "Cannot overwrite the built-in theme 'Dark'"},
      {"a/b", "Theme name 'a/b' cannot contain '/' or '\\' or be '.' or '..'"},
      {"..", "Theme name '..' cannot contain '/' or '\\' or be '.' or '..'"},
  };
  for (const auto& c : cases) {
    auto r = create_theme(s, c.name, ThemeSource{});
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error().message, c.message);
  }
  EXPECT_FALSE(fs::exists(path("themes")));
  EXPECT_EQ(s.active_name, "Dark");
}

TEST_F(ThemeCatalogue, CreateWritesActivatesSavesAndLists) {
  ThemeState s = state();
  ThemeSource src;
  src.palette.accent = rgba8(3, 3, 3);
  ASSERT_TRUE(create_theme(s, "graphite", src));  // names are case-sensitive
  ASSERT_TRUE(create_theme(s, " Dark", src));     // a leading blank is another name
  EXPECT_EQ(s.active_name, " Dark");
  EXPECT_EQ(s.source, src);
  EXPECT_EQ(s.styles[StyleKey::ButtonsPrimaryBackground], rgba8(3, 3, 3));
  EXPECT_EQ(theme_settings_store().try_load()->active_name, " Dark");
  EXPECT_EQ(s.theme_names.back(), "graphite");
  EXPECT_EQ(s.theme_names[5], " Dark");
  EXPECT_EQ(*load_named_theme("graphite"), src);

  auto again = create_theme(s, "graphite", src);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message, "Theme 'graphite' already exists");

  // A file the list does not know yet is not overwritten either.
  write_text(path("themes/late.yaml"), "not a theme");
  auto late = create_theme(s, "late", src);
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error().message, "Theme 'late' already exists");
  EXPECT_EQ(read_text(path("themes/late.yaml")), "not a theme");
}

TEST_F(ThemeCatalogue, NextNewNameIsTheFirstFreeNumber) {
  EXPECT_EQ(next_new_theme_name({}), "New 1");
  const std::vector<std::string> a = {"New 1", "New 3"};
  EXPECT_EQ(next_new_theme_name(a), "New 2");
  const std::vector<std::string> b = {"New 2"};
  EXPECT_EQ(next_new_theme_name(b), "New 1");
  std::vector<std::string> all;
  for (int i = 1; i <= 999; ++i) all.push_back("New " + std::to_string(i));
  auto name = next_new_theme_name(all);
  EXPECT_TRUE(name.starts_with("New ")) << name;
  EXPECT_EQ(name.size(), 4u + 36u);
  EXPECT_EQ(theme_not_found_error("x").message, "Theme 'x' not found");
}

TEST_F(ThemeCatalogue, SaveDuplicateRenameAndDelete) {
  ThemeState s = state();
  auto refused = save_active_theme(s);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message,
            "Cannot save into a built-in theme \xE2\x80\x94 create a copy via '+' first");

  auto copy = duplicate_active_theme(s);
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, "New 1");
  EXPECT_EQ(s.active_name, "New 1");
  s.source.palette.accent = rgba8(4, 4, 4);
  ASSERT_TRUE(save_active_theme(s));
  EXPECT_EQ(load_named_theme("New 1")->palette.accent, rgba8(4, 4, 4));

  auto to_builtin = rename_theme(s, "New 1", "Light");
  ASSERT_FALSE(to_builtin);
  EXPECT_EQ(to_builtin.error().message, "Cannot overwrite the built-in theme 'Light'");
  ASSERT_FALSE(rename_theme(s, "Dark", "mine"));
  ASSERT_TRUE(rename_theme(s, "New 1", "mine"));
  EXPECT_FALSE(fs::exists(path("themes/New 1.yaml")));
  EXPECT_EQ(s.active_name, "mine");
  EXPECT_EQ(theme_settings_store().try_load()->active_name, "mine");
  EXPECT_EQ(load_named_theme("mine")->palette.accent, rgba8(4, 4, 4));

  auto builtin = delete_theme(s, "One Dark");
  ASSERT_FALSE(builtin);
  EXPECT_EQ(builtin.error().message, "Cannot delete the built-in theme 'One Dark'");
  ASSERT_TRUE(delete_theme(s, "mine"));
  EXPECT_EQ(s.active_name, "Dark");
  EXPECT_EQ(s.theme_names.size(), 5u);
  EXPECT_EQ(theme_settings_store().try_load()->active_name, "Dark");
  EXPECT_FALSE(delete_theme(s, "mine"));
}

}  // namespace
}  // namespace vantrell::storage::theme

namespace vantrell::storage::theme {
namespace {

// The theme files shipped beside the executable are copied into the user's themes folder
// once; a file the user already has is never overwritten, and other files are left alone.
TEST_F(ThemeFiles, BundledThemesAreCopiedWithoutOverwriting) {
  const fs::path shipped = path("app/themes");
  write_text(shipped / "Ocean.yaml", "version: 1\npalette: {accent: '#0000FF'}\n");
  write_text(shipped / "Sand.YML", "version: 1\npalette: {accent: '#AA8800'}\n");
  write_text(shipped / "notes.txt", "not a theme");
  fs::create_directories(shipped / "folder.yaml");
  write_text(path("themes/Ocean.yaml"), "mine");

  copy_bundled_themes(shipped, path("themes"));
  EXPECT_EQ(read_text(path("themes/Ocean.yaml")), "mine");
  EXPECT_EQ(read_text(path("themes/Sand.YML")), read_text(shipped / "Sand.YML"));
  EXPECT_FALSE(fs::exists(path("themes/notes.txt")));
  EXPECT_FALSE(fs::exists(path("themes/folder.yaml")));
  copy_bundled_themes(path("missing"), path("themes"));  // nothing to list: nothing happens

  for (const auto& [name, yes] : std::initializer_list<std::pair<const char*, bool>>{
           {"a.yaml", true}, {"a.YmL", true}, {"a.yaml.bak", false}, {".yaml", false},
           {"..", false}, {"yaml", false}, {"dir/b.yml", true}}) {
    EXPECT_EQ(is_theme_file(name), yes) << name;
  }
}

}  // namespace
}  // namespace vantrell::storage::theme
