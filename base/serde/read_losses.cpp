#include "base/serde/read_losses.h"

#include <algorithm>
#include <utility>

namespace vantrell::serde {

namespace {

thread_local LossWatch* t_watch = nullptr;

void add_once(std::vector<std::string>& list, std::string text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(std::move(text));
}

}  // namespace

std::string ReadLosses::to_string() const {
  std::string out;
  auto part = [&out](const std::string& text) {
    if (!out.empty()) out += "; ";
    out += text;
  };
  for (const auto& k : unknown_keys) part("unknown key `" + k + "` skipped");
  for (const auto& f : defaulted) part("`" + f + "` reset to its defaults");
  for (const auto& d : dropped) part(d);
  return out;
}

LossWatch::LossWatch(const TypeDesc* root) : root_(root), outer_(t_watch) { t_watch = this; }

LossWatch::~LossWatch() { t_watch = outer_; }

ReadLosses LossWatch::take() { return std::exchange(losses_, {}); }

void note_unknown_key(const TypeDesc& record, std::string_view key) {
  if (t_watch && t_watch->root_ == &record) {
    add_once(t_watch->losses_.unknown_keys, std::string(key));
  }
}

void note_defaulted(const TypeDesc& record, std::string_view field) {
  if (t_watch && t_watch->root_ == &record) {
    add_once(t_watch->losses_.defaulted, std::string(field));
  }
}

void note_dropped(std::string what) {
  if (t_watch) add_once(t_watch->losses_.dropped, std::move(what));
}

}  // namespace vantrell::serde
