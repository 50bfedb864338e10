#include "core/storage/layout/tree/windows.h"

#include <utility>

#include "core/storage/store_table.h"

namespace vantrell::core::storage::layout::tree {

void serde_record(serde::RecordBuilder<PersistedWindow>& r) {
  r.name("PersistedWindow");
  r.field(&PersistedWindow::maximized).defaulted();
}

void serde_record(serde::RecordBuilder<PersistedWindows>& r) {
  r.name("PersistedWindows");
  r.field(&PersistedWindows::version).defaulted();
  r.field(&PersistedWindows::windows).defaulted();
}

PersistedWindows persisted_windows(std::vector<PersistedWindow> windows,
                                   std::optional<std::size_t> main_index) {
  PersistedWindows out;
  out.version = kWindowsStateVersion;
  out.windows.reserve(windows.size());
  if (main_index && *main_index < windows.size()) {
    out.windows.push_back(std::move(windows[*main_index]));
  }
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (main_index && i == *main_index) continue;
    out.windows.push_back(std::move(windows[i]));
  }
  return out;
}

const storage::Storage<PersistedWindows>& windows_store() {
  static const storage::Storage<PersistedWindows> store(storage::StoreSpec{
      .relative_path = kWindowsStatePath,
      .label = "Windows state",
      .variant = storage::LoadVariant::Raw,
  });
  return store;
}

const storage::Storage<Tabs>& legacy_layout_store() {
  static const storage::Storage<Tabs> store(storage::store_spec(kLegacyLayoutPath));
  return store;
}

std::expected<void, storage::StoreError> save_windows_state(const PersistedWindows& windows) {
  return windows_store().save(windows);
}

std::expected<PersistedWindows, storage::StoreError> try_load_windows_state() {
  return windows_store().try_load();
}

}  // namespace vantrell::core::storage::layout::tree
