#pragma once
// Where the program keeps its files.
//
// The data folder:
//   - the environment variable VANTRELL_DATA_DIR when set and not empty (tests and portable
//     set-ups point the whole program at a folder of their own with it);
//   - on Linux $XDG_DATA_HOME/Vantrell when XDG_DATA_HOME is an absolute path, else
//     <home>/.local/share/Vantrell;
//   - on macOS <home>/Library/Application Support/Vantrell;
//   - "." (the working folder, so every path below it is relative) when there is no home.
// The home folder is HOME when set and not empty, else the account database's entry of the
// current user. Nothing here creates a folder.
#include "base/error/error.h"

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantrell::platform::paths {

// The name of the folder under the platform's data location.
inline constexpr std::string_view kAppFolderName = "Vantrell";
// Overrides the whole data folder.
inline constexpr std::string_view kDataDirVariable = "VANTRELL_DATA_DIR";

// The sub-folders of the data folder.
enum class DataSubdir { Config, Data, State, Themes, Logs, Native };
BOOST_DESCRIBE_ENUM(DataSubdir, Config, Data, State, Themes, Logs, Native)

// "config", "data", "state", "themes", "logs", "native".
std::string_view subdir_name(DataSubdir d);

std::optional<std::filesystem::path> home_dir();
std::filesystem::path data_dir();
// data_dir() / subdir_name(d).
std::filesystem::path data_subdir(DataSubdir d);

// The folder of the running executable.
std::expected<std::filesystem::path, OsError> executable_dir();

// The rules above over given sources, for tests: `env` reads an environment variable,
// `account_home` the account database.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
using AccountHomeLookup = std::function<std::optional<std::string>()>;
std::optional<std::filesystem::path> resolve_home(const EnvLookup& env,
                                                  const AccountHomeLookup& account_home);
std::filesystem::path resolve_data_dir(const EnvLookup& env, const AccountHomeLookup& account_home);

}  // namespace vantrell::platform::paths
