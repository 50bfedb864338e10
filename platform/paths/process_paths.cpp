#include "platform/paths/process_paths.h"

#include <atomic>

namespace vantrell::platform::paths {
namespace {

// A set-once cell: the first value stays for the life of the process.
class OnceCell {
 public:
  void set(std::filesystem::path value) {
    auto* fresh = new std::filesystem::path(std::move(value));
    const std::filesystem::path* expected = nullptr;
    if (!value_.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel)) delete fresh;
  }
  std::optional<std::filesystem::path> get() const {
    const auto* v = value_.load(std::memory_order_acquire);
    if (v == nullptr) return std::nullopt;
    return *v;
  }

 private:
  std::atomic<const std::filesystem::path*> value_{nullptr};
};

OnceCell& telemetry_cell() {
  static OnceCell cell;
  return cell;
}
OnceCell& native_cell() {
  static OnceCell cell;
  return cell;
}

}  // namespace

void set_telemetry_pending_path(std::filesystem::path path) {
  telemetry_cell().set(std::move(path));
}
std::optional<std::filesystem::path> telemetry_pending_path() {
  return telemetry_cell().get();
}

void set_native_dir(std::filesystem::path path) {
  native_cell().set(std::move(path));
}
std::optional<std::filesystem::path> native_dir() {
  return native_cell().get();
}

std::filesystem::path telemetry_pending_path_in(const std::filesystem::path& data_dir) {
  return data_dir / "data" / "telemetry_pending.msgpack";
}
std::filesystem::path native_dir_in(const std::filesystem::path& data_dir) {
  return data_dir / "native";
}

}  // namespace vantrell::platform::paths
