// The filter-bundle file dialogs with a dialog of our own: what each answer of the user turns
// into, and what lands on disk.
#include "src/gui/util/file_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vantrell::gui::util {
namespace {

namespace fs = std::filesystem;
namespace fd = platform::file_dialog;

// Answers every dialog with `answer` and remembers what it was asked.
class FakeDialogs : public fd::FileDialogs {
 public:
  std::expected<std::optional<fs::path>, fd::FileDialogError> answer;
  std::optional<fd::OpenFileRequest> opened;
  std::optional<fd::SaveFileRequest> saved;

  std::expected<std::optional<fs::path>, fd::FileDialogError> open_file(
      const fd::OpenFileRequest& r) override {
    opened = r;
    return answer;
  }
  std::expected<std::optional<fs::path>, fd::FileDialogError> save_file(
      const fd::SaveFileRequest& r) override {
    saved = r;
    return answer;
  }
};

class FilterBundleFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vantrell-bundles-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
  FakeDialogs dialogs;
};

TEST_F(FilterBundleFiles, ExportWritesTheTextOrReportsTheError) {
  dialogs.answer = std::optional<fs::path>(dir / "mine.ron");
  write(dir / "mine.ron", "an older and much longer file");
  auto out = save_text_file(dialogs, FilterSection::Prints, "(version:1,filters:())");
  ASSERT_TRUE(out && *out);
  EXPECT_EQ(read(dir / "mine.ron"), "(version:1,filters:())");
  ASSERT_TRUE(dialogs.saved);
  EXPECT_EQ(dialogs.saved->default_name, "vantrell-prints-filters.ron");
  ASSERT_TRUE(dialogs.saved->filter);
  EXPECT_EQ(dialogs.saved->filter->name, "Prints filters (RON)");
  EXPECT_EQ(dialogs.saved->filter->extensions, std::vector<std::string>{"ron"});

  dialogs.answer = std::optional<fs::path>(dir / "no-such-folder" / "x.ron");
  out = save_text_file(dialogs, FilterSection::Density, "x");
  ASSERT_TRUE(out);
  ASSERT_FALSE(*out);
  EXPECT_EQ(out->error(), "No such file or directory (os error 2)");

  dialogs.answer = std::optional<fs::path>();  // dismissed
  EXPECT_FALSE(save_text_file(dialogs, FilterSection::Brash, "x"));
  dialogs.answer = std::unexpected(fd::FileDialogError{"No file dialog available"});
  out = save_text_file(dialogs, FilterSection::Brash, "x");
  ASSERT_TRUE(out && !*out);
  EXPECT_EQ(out->error(), "No file dialog available");
}

TEST_F(FilterBundleFiles, ImportReadsChecksTheVersionAndReportsErrors) {
  dialogs.answer = std::optional<fs::path>(dir / "p.ron");
  write(dir / "p.ron", "PrintsFiltersBundle(version:1,filters:(hide_usdt:true)) // a note\n\n");
  auto prints = open_ron_file<FilterSection::Prints>(dialogs);
  ASSERT_TRUE(prints && *prints);
  EXPECT_TRUE((**prints)->hide_usdt);
  ASSERT_TRUE(dialogs.opened && dialogs.opened->filter);
  EXPECT_EQ(dialogs.opened->filter->name, "Prints filters (RON)");

  write(dir / "p.ron", "(version:2,filters:())");
  prints = open_ron_file<FilterSection::Prints>(dialogs);
  ASSERT_TRUE(prints && !*prints);
  EXPECT_EQ(prints->error(), "unsupported prints filters version 2 (max 1)");

  write(dir / "p.ron", "(version:0,filters:())");
  auto brash = open_ron_file<FilterSection::Brash>(dialogs);
  ASSERT_TRUE(brash && *brash);
  auto density = open_ron_file<FilterSection::Density>(dialogs);
  ASSERT_TRUE(density);

  write(dir / "p.ron", "");
  prints = open_ron_file<FilterSection::Prints>(dialogs);
  ASSERT_TRUE(prints && !*prints);
  EXPECT_FALSE(prints->error().empty());

  dialogs.answer = std::optional<fs::path>(dir / "missing.ron");
  prints = open_ron_file<FilterSection::Prints>(dialogs);
  ASSERT_TRUE(prints && !*prints);
  EXPECT_NE(prints->error().find("os error 2"), std::string::npos);

  dialogs.answer = std::optional<fs::path>();
  EXPECT_FALSE(open_ron_file<FilterSection::Density>(dialogs));
}

}  // namespace
}  // namespace vantrell::gui::util
