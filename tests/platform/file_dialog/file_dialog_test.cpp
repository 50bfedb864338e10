#include "platform/file_dialog/file_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vantrell::platform::file_dialog {
namespace {

TEST(FileDialogCommand, ZenityAndKDialogArguments) {
  OpenFileRequest open{.title = "Import filters",
                       .filter = FileFilter{"Filters", {"ron"}},
                       .start_dir = std::filesystem::path("/tmp/x")};
  EXPECT_EQ(open_file_command(DialogTool::Zenity, open),
            (std::vector<std::string>{"zenity", "--file-selection", "--title=Import filters",
                                      "--filename=/tmp/x/", "--file-filter=Filters | *.ron"}));
  EXPECT_EQ(open_file_command(DialogTool::KDialog, open),
            (std::vector<std::string>{"kdialog", "--getopenfilename", "/tmp/x", "*.ron|Filters",
                                      "--title", "Import filters"}));

  SaveFileRequest save{.title = "Export",
                       .filter = FileFilter{"Filters", {"ron", "yaml"}},
                       .default_name = "vantrell-brash-filters.ron"};
  EXPECT_EQ(save_file_command(DialogTool::Zenity, save),
            (std::vector<std::string>{"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                      "--title=Export", "--filename=./vantrell-brash-filters.ron",
                                      "--file-filter=Filters | *.ron *.yaml"}));
  EXPECT_EQ(
      save_file_command(DialogTool::KDialog, save),
      (std::vector<std::string>{"kdialog", "--getsavefilename", "./vantrell-brash-filters.ron",
                                "*.ron *.yaml|Filters", "--title", "Export"}));
}

// A fake zenity on PATH stands in for the desktop's: its answers drive the three outcomes.
class FakeDialogTool : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::temp_directory_path() / ("vantrell-dialog-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const char* path = std::getenv("PATH");
    old_path_ = path ? path : "";
    setenv("PATH", dir_.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  void write_tool(const std::string& body) {
    const auto p = dir_ / "zenity";
    std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(p, std::filesystem::perms::owner_all);
  }

  std::filesystem::path dir_;
  std::string old_path_;
};

TEST_F(FakeDialogTool, ChosenCancelledAndFailed) {
  write_tool("echo '/home/u/filters file.ron'; exit 0");
  auto dialogs = make_file_dialogs();
  auto chosen = dialogs->open_file(OpenFileRequest{.title = "t"});
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, std::filesystem::path("/home/u/filters file.ron"));

  write_tool("exit 1");
  auto cancelled = dialogs->save_file(SaveFileRequest{.default_name = "a.ron"});
  ASSERT_TRUE(cancelled.has_value());
  EXPECT_FALSE(cancelled->has_value());

  write_tool("exit 5");
  auto failed = dialogs->open_file(OpenFileRequest{});
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().to_string(), "file dialog failed with exit status 5");
}

TEST_F(FakeDialogTool, NoToolIsAnError) {
  EXPECT_FALSE(find_on_path("zenity"));
  auto dialogs = make_file_dialogs();
  auto r = dialogs->open_file(OpenFileRequest{});
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().to_string(), "No file dialog available: install zenity or kdialog");
}

}  // namespace
}  // namespace vantrell::platform::file_dialog
