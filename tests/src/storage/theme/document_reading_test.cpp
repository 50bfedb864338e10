// Theme texts at the edges of the value tree: documents without a value, integer keys as
// field positions, and colours in RON's wrapper form.
#include "base/serde/serde.h"
#include "src/storage/theme/document.h"
#include "theme_test_support.h"

namespace vantrell::storage::theme {
namespace {

using core::storage::StorageFormat;

struct Case {
  StorageFormat format;
  std::string_view text;
  std::string_view want;  // "current", "legacy" or the error message
};

std::string outcome(StorageFormat format, std::string_view text) {
  auto doc = read_theme_document(format, text);
  if (!doc) return doc.error().message();
  return doc->is_legacy() ? "legacy" : "current";
}

constexpr std::string_view kNoVariant = "data did not match any variant of untagged enum ThemeFile";

TEST(ThemeDocumentReading, EdgeForms) {
  const Case cases[] = {
      // A text without a value is null to both forms.
      {StorageFormat::Yaml, "", kNoVariant},
      {StorageFormat::Yaml, "# only a comment\n", kNoVariant},
      {StorageFormat::Yaml, "\n\n   \n# one\n# two\n", kNoVariant},
      {StorageFormat::Yaml, "~\n", kNoVariant},
      // Integer keys name fields by position: 1 is `palette`, 0 is `version`.
      {StorageFormat::Yaml, "1: {}\n", "current"},
      {StorageFormat::Yaml, "0: 1\n1:\n  4: '#FF0000'\n", "current"},
      {StorageFormat::Yaml, "1: {}\n1: {}\n", kNoVariant},  // `palette` twice
      {StorageFormat::Yaml, "3: 1\n1: {}\n", "current"},    // past the fields: skipped
      {StorageFormat::Yaml, "-1: 1\n1: {}\n", kNoVariant},  // a negative key fails
      // RON colours in the wrapper form, in the palette and in the overrides.
      {StorageFormat::Ron,
       R"((palette: (accent: ("#FFF")), overrides: {"pane.chart.text": ("#FFF")}))", "current"},
      {StorageFormat::Ron, R"((palette: (accent: "#FFF"), overrides: {"pane.chart.text": "#FFF"}))",
       "current"},
      {StorageFormat::Ron, R"((palette: (accent: ("#FFF", "#000"))))", kNoVariant},
      {StorageFormat::Ron, R"((palette: (accent: [])))", kNoVariant},
      {StorageFormat::Ron, R"((palette: (accent: (5))))", kNoVariant},
  };
  for (const auto& c : cases) {
    std::string got = outcome(c.format, c.text);
    // RON errors lead with "line:column: ".
    if (c.format == StorageFormat::Ron && got != c.want) {
      EXPECT_TRUE(got.ends_with(": " + std::string(c.want))) << c.text << " => " << got;
    } else {
      EXPECT_EQ(got, c.want) << core::storage::to_string(c.format) << ": " << c.text;
    }
  }
}

TEST(ThemeDocumentReading, PositionsAndWrappersGiveTheNamedValues) {
  auto yaml = read_theme_document(StorageFormat::Yaml, "0: 1\n1:\n  24: '#FF0000'\n");
  ASSERT_TRUE(yaml) << yaml.error().to_string();
  const auto& repr = std::get<ThemeSourceRepr>(*yaml);
  EXPECT_EQ(repr.version, 1u);
  EXPECT_EQ(repr.palette.neutral, rgba8(255, 0, 0));

  auto ron = read_theme_document(
      StorageFormat::Ron,
      R"((palette: (accent: ("#00FF00")), overrides: {"pane.chart.text": ("#FF0000")}))");
  ASSERT_TRUE(ron) << ron.error().to_string();
  EXPECT_EQ(std::get<ThemeSourceRepr>(*ron).palette.accent, rgba8(0, 255, 0));
  EXPECT_EQ(std::get<ThemeSourceRepr>(*ron).overrides.at("pane.chart.text"), rgba8(255, 0, 0));
}

}  // namespace
}  // namespace vantrell::storage::theme
