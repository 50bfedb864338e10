#pragma once
// "state/windows.ron": every open window (its place, size, maximized flag and tab list), the
// main window first. Written whole by the layout save job; read back at the next start.
//
//   (
//       version: 1,
//       windows: [
//           (
//               position: Some((
//                   x: 10.0,
//                   y: 20.0,
//               )),
//               size: (
//                   width: 1600.0,
//                   height: 900.0,
//               ),
//               maximized: false,
//               tabs: (...),
//           ),
//       ],
//   )
//
// The format follows the file's extension like every store's; a layout holding an order-book,
// chart, table or recurring-orders pane has no YAML form.
#include <boost/describe/class.hpp>

#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "base/serde/record.h"
#include "core/storage/layout/tree/tabs.h"
#include "core/storage/error.h"
#include "core/storage/io.h"

namespace vantrell::core::storage::layout::tree {

inline constexpr const char* kWindowsStatePath = "state/windows.ron";
inline constexpr const char* kLegacyLayoutPath = "state/layout.ron";
// The version every save writes; the loader does not look at it.
inline constexpr std::uint32_t kWindowsStateVersion = 1;

struct Point {
  float x = 0;
  float y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
BOOST_DESCRIBE_STRUCT(Point, (), (x, y))
inline void serde_record(serde::RecordBuilder<Point>& r) {
  r.name("Point");
}

struct Size {
  float width = 1600;
  float height = 900;
  friend bool operator==(const Size&, const Size&) = default;
};
BOOST_DESCRIBE_STRUCT(Size, (), (width, height))
inline void serde_record(serde::RecordBuilder<Size>& r) {
  r.name("Size");
}

struct PersistedWindow {
  std::optional<Point> position;  // none when the window's state holds no position
  Size size;
  bool maximized = false;
  Tabs tabs;
  friend bool operator==(const PersistedWindow&, const PersistedWindow&) = default;
};
BOOST_DESCRIBE_STRUCT(PersistedWindow, (), (position, size, maximized, tabs))
void serde_record(serde::RecordBuilder<PersistedWindow>& r);

struct PersistedWindows {
  std::uint32_t version = kWindowsStateVersion;
  std::vector<PersistedWindow> windows;  // the main window first
  friend bool operator==(const PersistedWindows&, const PersistedWindows&) = default;
};
BOOST_DESCRIBE_STRUCT(PersistedWindows, (), (version, windows))
void serde_record(serde::RecordBuilder<PersistedWindows>& r);

// The windows in save order: the main window first when it is among them (by its index in
// `windows`), the others after it in their given order. Sets the version.
PersistedWindows persisted_windows(std::vector<PersistedWindow> windows,
                                   std::optional<std::size_t> main_index);

// The store of "state/windows.ron" (load steps are the UI-state loader's).
const storage::Storage<PersistedWindows>& windows_store();
// The store of the legacy single-window "state/layout.ron": one `Tabs`.
const storage::Storage<Tabs>& legacy_layout_store();

// The save job's body: encodes the whole value in the format of the file's extension, then
// replaces the file through a temporary one (the folder is created when missing). Logs
// nothing; the caller logs a failure. A failure leaves the previous file as it was.
std::expected<void, storage::StoreError> save_windows_state(const PersistedWindows& windows);

// The stored windows, or the error (missing file, unreadable or unparsable text).
std::expected<PersistedWindows, storage::StoreError> try_load_windows_state();

}  // namespace vantrell::core::storage::layout::tree
