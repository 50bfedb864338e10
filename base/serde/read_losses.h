#pragma once
// What a read could not use. A file that is read, changed and written back must not lose a
// part of itself silently: while a LossWatch lives on a thread, the reader notes in it each
// key of the watched record that no field takes and each field of that record that took its
// default because its key was absent, and a lenient reader notes what it dropped
// (note_dropped). Without a watch nothing is noted.
//
//   serde::LossWatch watch(&serde::type_desc<Config>());
//   auto config = from_bytes<Config>(format, bytes);
//   serde::ReadLosses losses = watch.take();
//   if (losses.lost()) ...  // "unknown key `gemeral` skipped; `general` reset to its defaults"
#include <string>
#include <string_view>
#include <vector>

namespace vantrell::serde {

struct TypeDesc;

struct ReadLosses {
  std::vector<std::string> unknown_keys;  // keys of the watched record that no field takes
  std::vector<std::string> defaulted;     // its fields whose key was absent
  std::vector<std::string> dropped;       // parts a lenient reader left out

  // Something the file held was not read: an unknown key or a dropped part. An absent field
  // alone is an older form of the file, not a loss.
  bool lost() const { return !unknown_keys.empty() || !dropped.empty(); }
  // "unknown key `gemeral` skipped; `general` reset to its defaults; hotkey entry dropped: ..."
  std::string to_string() const;
};

class LossWatch {
 public:
  // Watches the record described by `root` (the document's own record); without one, only
  // what lenient readers drop is noted.
  explicit LossWatch(const TypeDesc* root);
  ~LossWatch();
  LossWatch(const LossWatch&) = delete;
  LossWatch& operator=(const LossWatch&) = delete;

  // What was noted so far; the watch starts again empty.
  ReadLosses take();

 private:
  friend void note_unknown_key(const TypeDesc&, std::string_view);
  friend void note_defaulted(const TypeDesc&, std::string_view);
  friend void note_dropped(std::string);

  const TypeDesc* root_;
  ReadLosses losses_;
  LossWatch* outer_;
};

// Reader hooks; each does nothing unless a watch lives on this thread (and, for the first
// two, `record` is the watched one). A text noted twice is kept once.
void note_unknown_key(const TypeDesc& record, std::string_view key);
void note_defaulted(const TypeDesc& record, std::string_view field);
void note_dropped(std::string what);

}  // namespace vantrell::serde
