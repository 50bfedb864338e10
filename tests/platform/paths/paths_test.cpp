#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/paths/open_files_limit.h"
#include "platform/paths/paths.h"
#include "platform/paths/process_paths.h"

namespace {

namespace paths = vantrell::platform::paths;
namespace fs = std::filesystem;
using Env = std::map<std::string, std::string, std::less<>>;

paths::EnvLookup lookup(const Env& env) {
  return [env](std::string_view name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
}

paths::AccountHomeLookup account(std::optional<std::string> home) {
  return [home] { return home; };
}

TEST(PlatformDataDir, ResolutionRules) {
  struct Case {
    Env env;
    std::optional<std::string> account_home;
    fs::path want;
  };
  const Case cases[] = {
      {{{"HOME", "/home/u"}}, "/home/acct", "/home/u/.local/share/Vantrell"},
      {{{"HOME", ""}}, "/home/acct", "/home/acct/.local/share/Vantrell"},
      {{}, "/home/acct", "/home/acct/.local/share/Vantrell"},
      {{}, std::nullopt, "."},
      {{{"HOME", ""}}, "", "."},
      {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/xdg"}}, std::nullopt, "/xdg/Vantrell"},
      {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", ""}}, std::nullopt, "/home/u/.local/share/Vantrell"},
      // A relative XDG_DATA_HOME is ignored.
      {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "rel"}},
       std::nullopt,
       "/home/u/.local/share/Vantrell"},
      {{{"XDG_DATA_HOME", "/xdg"}}, std::nullopt, "/xdg/Vantrell"},
      {{{"VANTRELL_DATA_DIR", "/tmp/t"}, {"HOME", "/home/u"}, {"XDG_DATA_HOME", "/xdg"}},
       std::nullopt,
       "/tmp/t"},
      {{{"VANTRELL_DATA_DIR", ""}, {"HOME", "/home/u"}},
       std::nullopt,
       "/home/u/.local/share/Vantrell"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(paths::resolve_data_dir(lookup(c.env), account(c.account_home)), c.want) << c.want;
  }
}

TEST(PlatformDataDir, ReadsTheEnvironment) {
  ASSERT_EQ(setenv("VANTRELL_DATA_DIR", "/tmp/vantrell-data", 1), 0);
  EXPECT_EQ(paths::data_dir(), fs::path("/tmp/vantrell-data"));
  EXPECT_EQ(paths::data_subdir(paths::DataSubdir::Config), fs::path("/tmp/vantrell-data/config"));
  EXPECT_EQ(paths::data_subdir(paths::DataSubdir::Native), fs::path("/tmp/vantrell-data/native"));

  unsetenv("VANTRELL_DATA_DIR");
  unsetenv("XDG_DATA_HOME");
  ASSERT_EQ(setenv("HOME", "/home/someone", 1), 0);
  EXPECT_EQ(paths::home_dir(), fs::path("/home/someone"));
  EXPECT_EQ(paths::data_dir(), fs::path("/home/someone/.local/share/Vantrell"));

  // Without HOME the account database answers.
  unsetenv("HOME");
  auto home = paths::home_dir();
  ASSERT_TRUE(home);
  EXPECT_FALSE(home->empty());
}

TEST(PlatformDataDir, SubdirNames) {
  using D = paths::DataSubdir;
  const std::pair<D, std::string_view> cases[] = {{D::Config, "config"}, {D::Data, "data"},
                                                  {D::State, "state"},   {D::Themes, "themes"},
                                                  {D::Logs, "logs"},     {D::Native, "native"}};
  for (auto [d, name] : cases) EXPECT_EQ(paths::subdir_name(d), name);
}

TEST(PlatformExecutableDir, IsTheTestBinaryFolder) {
  auto dir = paths::executable_dir();
  ASSERT_TRUE(dir) << dir.error().to_string();
  EXPECT_TRUE(dir->is_absolute());
  EXPECT_TRUE(fs::exists(*dir / "test_platform_paths"));
}

TEST(PlatformProcessPaths, SetOnceAndReadable) {
  EXPECT_FALSE(paths::telemetry_pending_path());
  EXPECT_FALSE(paths::native_dir());
  paths::set_telemetry_pending_path(paths::telemetry_pending_path_in("/d"));
  paths::set_native_dir(paths::native_dir_in("/d"));
  paths::set_telemetry_pending_path("/other");
  paths::set_native_dir("/other");
  EXPECT_EQ(paths::telemetry_pending_path(), fs::path("/d/data/telemetry_pending.msgpack"));
  EXPECT_EQ(paths::native_dir(), fs::path("/d/native"));
  // Without a home the data folder is "." and both paths are relative.
  EXPECT_TRUE(paths::telemetry_pending_path_in(".").is_relative());
}

TEST(PlatformOpenFilesLimit, Outcomes) {
  using namespace paths::open_files;
  constexpr std::uint64_t kUnlimited = ~0ULL;
  struct Case {
    int get_err;
    paths::FileLimit start;
    int set_err;
    std::string_view message;
    bool warning;
    std::string debug;
  };
  const Case cases[] = {
      {0,
       {256, 10240},
       0,
       "Raised RLIMIT_NOFILE to hard limit",
       false,
       "Raised { soft_was: 256, soft_now: 10240 }"},
      {0,
       {1024, 1024},
       0,
       "RLIMIT_NOFILE already at hard limit",
       false,
       "AlreadyAtHard { soft: 1024, hard: 1024 }"},
      {0,
       {kUnlimited, 10},
       0,
       "RLIMIT_NOFILE already at hard limit",
       false,
       "AlreadyAtHard { soft: 18446744073709551615, hard: 10 }"},
      {0,
       {1024, kUnlimited},
       EPERM,
       "setrlimit(RLIMIT_NOFILE) failed",
       true,
       "RaiseFailed { error: Os { code: 1, kind: PermissionDenied, message: \"Operation not "
       "permitted\" }, soft: 1024, hard: 18446744073709551615 }"},
      {EINVAL,
       {},
       0,
       "getrlimit(RLIMIT_NOFILE) failed",
       true,
       "ReadFailed { error: Os { code: 22, kind: InvalidInput, message: \"Invalid argument\" } }"},
  };
  for (const auto& c : cases) {
    std::optional<paths::FileLimit> requested;
    paths::FileLimitOps ops{
        [&](paths::FileLimit& out) {
          out = c.start;
          return c.get_err;
        },
        [&](const paths::FileLimit& in) {
          requested = in;
          return c.set_err;
        },
    };
    auto outcome = paths::raise_open_files_limit(ops);
    EXPECT_EQ(paths::open_files_limit_message(outcome), c.message);
    EXPECT_EQ(paths::open_files_limit_is_warning(outcome), c.warning);
    EXPECT_EQ(vantrell::debug_text(outcome), c.debug);
    if (requested) {
      // Exactly the hard value, hard unchanged.
      EXPECT_EQ(requested->soft, c.start.hard);
      EXPECT_EQ(requested->hard, c.start.hard);
    }
  }
}

TEST(PlatformOpenFilesLimit, RaisesTheProcessLimit) {
  auto outcome = paths::raise_open_files_limit();
  ASSERT_FALSE(paths::open_files_limit_is_warning(outcome)) << vantrell::debug_text(outcome);
  paths::FileLimit now;
  ASSERT_EQ(paths::process_file_limit_ops().get(now), 0);
  EXPECT_EQ(now.soft, now.hard);
}

}  // namespace
