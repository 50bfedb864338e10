// Key events to hotkey actions: the binding matched (physical and named keys, modifiers
// exact), tab and pane actions on the focused window's active tab, and nothing while a text
// field has the keyboard or no window has the focus.
#include <gtest/gtest.h>

#include "src/gui/app/hotkeys_update.h"
#include "tests/src/gui/app/run_messages.h"

namespace vantrell::gui::app {
namespace {

namespace hk = core::storage::settings::hotkeys;
constexpr WindowId kMain = 7;
constexpr std::int32_t kScancodeN = 17;  // "KeyN"
constexpr std::int32_t kScancodeTab = 43;

hk::Hotkey bind(hk::HotkeyType type, std::string key, bool ctrl, hk::KeyType kind = hk::KeyType::Physical) {
  hk::Hotkey h;
  h.hotkey_type = type;
  h.key_type = kind;
  h.key = std::move(key);
  h.ctrl = ctrl;
  return h;
}

KeyEvent press(std::int32_t scancode, std::int32_t key, std::uint16_t modifiers, bool typing = false) {
  KeyEvent e;
  e.scancode = scancode;
  e.key = key;
  e.modifiers = modifiers;
  e.typing = typing;
  return e;
}

class HotkeysUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    BootState boot;
    boot.config.hotkeys.tab = {bind(hk::TabHotkey::New, "KeyN", true), bind(hk::TabHotkey::Next, "Tab", true)};
    boot.config.hotkeys.pane = {bind(core::records::PaneHotkey::SplitPaneVertically, "v", false, hk::KeyType::Named)};
    app = app_new(std::move(boot));
    (void)run(app, MainWindowOpened{kMain, Size{1600, 900}});
  }
  void key(KeyEvent e) { (void)run(app, Hotkeys{e}); }
  App app;
};

TEST(HotkeyMatch, PhysicalAndNamedKeysWithExactModifiers) {
  hk::Hotkeys bindings;
  bindings.tab = {bind(hk::TabHotkey::New, "KeyN", true)};
  bindings.pane = {bind(core::records::PaneHotkey::Close, "x", false, hk::KeyType::Named)};
  EXPECT_EQ(match_hotkey(bindings, press(kScancodeN, 'n', modifier::kControl)), hk::HotkeyType{hk::TabHotkey::New});
  EXPECT_FALSE(match_hotkey(bindings, press(kScancodeN, 'n', modifier::kControl | modifier::kShift)));
  EXPECT_FALSE(match_hotkey(bindings, press(kScancodeN, 'n', 0)));
  // A named binding follows the layout's character, wherever the key sits.
  EXPECT_EQ(match_hotkey(bindings, press(kScancodeN, 'x', 0)), hk::HotkeyType{core::records::PaneHotkey::Close});
  EXPECT_EQ(physical_key_name(4), "KeyA");
  EXPECT_EQ(physical_key_name(39), "Digit0");
  EXPECT_EQ(physical_key_name(69), "F12");
  EXPECT_EQ(physical_key_name(82), "ArrowUp");
}

TEST_F(HotkeysUpdate, TabAndPaneActionsOnTheFocusedWindow) {
  key(press(kScancodeN, 'n', modifier::kControl));
  auto& tabs = main_tabs(app);
  ASSERT_EQ(tabs.tabs.size(), 2u);
  EXPECT_EQ(tabs.active, tabs.tabs[1].id);
  const auto stack = tabs.active_stack;
  key(press(kScancodeTab, '\t', modifier::kControl));
  EXPECT_EQ(tabs.active, tabs.tabs[0].id);
  EXPECT_EQ(tabs.active_stack, stack);  // next and previous do not push on the history

  // The focused pane of the active tab splits.
  (void)run(app, Panes{tabs.active, pane_grid::Pane{0, panes::pane_message::Focus{true}}});
  key(press(25, 'v', 0));
  EXPECT_EQ(tab_grid(app, tabs.active)->panes.size(), 2u);
}

TEST_F(HotkeysUpdate, NothingWhileTypingOrWithoutFocus) {
  key(press(kScancodeN, 'n', modifier::kControl, /*typing=*/true));
  EXPECT_EQ(main_tabs(app).tabs.size(), 1u);
  (void)run(app, WindowEvent{kMain, window_event::Unfocused{}});
  key(press(kScancodeN, 'n', modifier::kControl));
  EXPECT_EQ(main_tabs(app).tabs.size(), 1u);
  (void)run(app, WindowEvent{kMain, window_event::Focused{}});
  key(press(kScancodeN, 'n', modifier::kControl));
  EXPECT_EQ(main_tabs(app).tabs.size(), 2u);
}

}  // namespace
}  // namespace vantrell::gui::app
