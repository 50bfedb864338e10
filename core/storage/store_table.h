#pragma once
// The table of the stores whose load and save routines follow the store rules: file, stored
// type, label, format, load variant, who loads and who saves it. The per-store code takes
// its label and variant from here (store_spec), so each label is written once.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/storage/format.h"
#include "core/storage/io.h"
#include "core/storage/persist.h"

namespace vantrell::core::storage {

struct StoreRow {
  std::string_view relative_path;  // below the data folder; "themes/{}.yaml": one per theme
  std::string_view stored_type;
  std::string_view label;  // fills "{}" of the store's log texts; empty: never logged
  StorageFormat format;
  // Standard and Cache: the store's own load runs those steps. Raw: the store offers
  // try_load and `loaded_by` takes the steps (`steps`) around it.
  LoadVariant load;
  LoadVariant steps;
  std::string_view loaded_by;
  // The persist target whose job saves the store, if any.
  std::optional<PersistTarget> persist_target;
  std::string_view saved_by;
  bool owner_only;  // holds account data or secrets: 0600
};

std::span<const StoreRow> store_table();

// The row of a relative path, or null.
const StoreRow* find_store(std::string_view relative_path);

// The StoreSpec of a row of the table; panics for a path that is not in it (a programming
// error: every store is declared in the table).
StoreSpec store_spec(std::string_view relative_path);

// "themes/<name>.yaml", or nothing for a name that would leave the themes folder or is not
// a plain file name (empty, ".", "..", a "/" or "\\" or a NUL in it).
std::optional<std::string> theme_file_relative_path(std::string_view theme_name);

}  // namespace vantrell::core::storage
