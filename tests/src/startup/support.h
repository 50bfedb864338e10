#pragma once
// A temporary folder for the start-up tests, with the data folder pointed into it
// (VANTRELL_DATA_DIR = <tmp>/Vantrell), and small file helpers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace startup_test {

namespace fs = std::filesystem;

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

// The names in `dir` that start with `prefix`.
inline std::vector<std::string> names_starting(const fs::path& dir, std::string_view prefix) {
  std::vector<std::string> out;
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.starts_with(prefix)) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vantrell-startup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    data_ = root_ / "Vantrell";
    ::setenv("VANTRELL_DATA_DIR", data_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("VANTRELL_DATA_DIR");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  fs::path root_;
  fs::path data_;  // the data folder; not created here
};

}  // namespace startup_test
