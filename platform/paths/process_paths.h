#pragma once
// Paths registered once at start-up and read from anywhere afterwards. Each is set once;
// a later attempt to set it is ignored. Reads need no lock.
#include <filesystem>
#include <optional>

namespace vantrell::platform::paths {

// <data folder>/data/telemetry_pending.msgpack: the telemetry service's pending events.
void set_telemetry_pending_path(std::filesystem::path path);
std::optional<std::filesystem::path> telemetry_pending_path();

// <data folder>/native: where downloaded native libraries are installed.
void set_native_dir(std::filesystem::path path);
std::optional<std::filesystem::path> native_dir();

// The two values above for a data folder.
std::filesystem::path telemetry_pending_path_in(const std::filesystem::path& data_dir);
std::filesystem::path native_dir_in(const std::filesystem::path& data_dir);

}  // namespace vantrell::platform::paths
