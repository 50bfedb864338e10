#pragma once
// A temporary data folder (VANTRELL_DATA_DIR), a captured log and a manual clock for the
// store tests; and `Note`, a record with a stored form of its own so that the store rules
// are tested apart from the format engines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "base/log/capture.h"
#include "base/time/clock.h"
#include "core/storage/io.h"

namespace storage_test {

namespace fs = std::filesystem;

// A stored value whose file is "note:<text>"; the text "unwritable" cannot be written.
struct Note {
  std::string text = "default";
  friend bool operator==(const Note&, const Note&) = default;
};

inline std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_text(const fs::path& p, std::string_view text) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::vector<std::string> folder_names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vantrell-storage-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    ::chmod(dir_.c_str(), 0755);
    ::setenv("VANTRELL_DATA_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path path(std::string_view relative) const { return dir_ / relative; }

  fs::path dir_;
  vantrell::log::LogCapture logs_{"trace"};
  vantrell::ManualClock clock_;  // 2024-01-01T00:00:00Z = 1704067200
  vantrell::ScopedManualClock scoped_clock_{clock_};
};

// Runs `fn` in a child process without root's power over file permissions (as the user
// "nobody" when the tests run as root); true when `fn` returned true.
inline bool run_unprivileged(const std::function<bool()>& fn) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (::geteuid() == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    }
    ::_exit(fn() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace storage_test

template <>
struct vantrell::core::storage::StoreCodec<storage_test::Note> {
  static std::expected<storage_test::Note, vantrell::SerdeError> read(StorageFormat,
                                                                      std::string_view bytes) {
    if (!bytes.starts_with("note:")) {
      return std::unexpected(
          vantrell::SerdeError("expected a note", vantrell::SerdeError::Kind::Syntax));
    }
    return storage_test::Note{std::string(bytes.substr(5))};
  }
  static std::expected<std::string, vantrell::SerdeError> write(StorageFormat,
                                                                const storage_test::Note& n) {
    if (n.text == "unwritable") return std::unexpected(vantrell::SerdeError("cannot write this"));
    return "note:" + n.text;
  }
};
