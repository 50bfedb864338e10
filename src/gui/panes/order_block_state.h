#pragma once
// The order block pane's form values as the body reads them.
#include <string>
#include <utility>
#include <variant>

namespace vantrell::gui::panes {

// One number text or a pair of number texts (a range), as typed.
using ValueText = std::variant<std::string, std::pair<std::string, std::string>>;

struct OrderBlockState {
  bool loaded = false;
  ValueText distance = std::string();
  std::string threshold;
  ValueText sync_period = std::string();
  ValueText volume = std::string();
  bool unit_is_coin = true;
  std::string quote;
  bool buy_side = false;
  bool sell_side = false;
  bool job_running = false;
};

}  // namespace vantrell::gui::panes
