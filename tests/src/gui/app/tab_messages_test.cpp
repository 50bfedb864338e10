// The tab strip's messages and the tab dialogs, applied to the App without a window.
#include <gtest/gtest.h>

#include "base/time/clock.h"
#include "core/sound/sound_settings.h"
#include "core/storage/layout/tree/tabs.h"
#include "src/gui/app/update.h"
#include "src/gui/labels/notifications.h"
#include "tests/src/gui/app/run_messages.h"

namespace vantrell::gui::app {
namespace {

using namespace std::chrono_literals;
using core::storage::PersistTarget;
using core::storage::StateStore;

class TabMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    BootState boot;
    boot.persist = std::make_shared<core::storage::PersistQueue>(
        std::make_shared<core::storage::InlineExecutor>());
    app = app_new(std::move(boot));
    (void)update(app, MainWindowOpened{7, Size{1600, 900}});
  }
  core::storage::layout::tree::Tabs& tabs() { return main_tabs(app); }
  const Uuid& id(std::size_t i) { return tabs().tabs.at(i).id; }
  void header(HeaderMessage m) { (void)run(app, Header{std::move(m)}); }
  void dialog(ModalsMessage m) { (void)run(app, Modals{7, std::move(m)}); }
  const std::optional<ActiveModal>& modal() { return app.windows.at(7).modal; }
  bool layout_save_pending() {
    return app.persist->is_pending(PersistTarget::state(StateStore::Layout));
  }
  App app;
};

TEST_F(TabMessages, AddNamesByCountAndMovesAndDuplicatesKeepOrder) {
  header(header::AddTab{7});
  header(header::AddTab{7});
  ASSERT_EQ(tabs().tabs.size(), 3u);
  EXPECT_EQ(tabs().tabs[2].name, "Tab 3");
  EXPECT_EQ(tabs().active, id(2));
  EXPECT_TRUE(layout_save_pending());
  tabs().tabs[0].name = "Tab 3";
  header(header::AddTab{7});
  EXPECT_EQ(tabs().tabs[3].name, "Tab 4");  // the count, whatever the names

  const Uuid first = id(0);
  const Uuid last = id(3);
  header(header::MoveTabLeft{first});  // the first moved left changes places with the last
  EXPECT_EQ(id(3), first);
  EXPECT_EQ(id(0), last);
  header(header::MoveTabRight{first});  // and back: the last moved right with the first
  EXPECT_EQ(id(0), first);
  header(header::MoveTabRight{first});
  EXPECT_EQ(id(1), first);
  header(header::DuplicateTab{first});
  ASSERT_EQ(tabs().tabs.size(), 5u);
  EXPECT_EQ(tabs().tabs[2].name, "Tab 5");
  EXPECT_NE(id(2), first);
  EXPECT_EQ(tabs().active, id(2));
}

TEST_F(TabMessages, CloseAsksUnlessTheTabIsOneEmptyPane) {
  header(header::AddTab{7});
  const Uuid blank = id(1);
  header(header::CloseTab{blank});
  EXPECT_EQ(tabs().tabs.size(), 1u);
  EXPECT_FALSE(modal());

  // A tab with content (here: two panes) asks first.
  tabs().tabs[0].panes.root = core::storage::layout::tree::Configuration::split(
      core::storage::layout::tree::Axis::Vertical, 0.5f, {}, {});
  const Uuid busy = id(0);
  header(header::CloseTab{busy});
  ASSERT_TRUE(modal());
  EXPECT_EQ(*modal(), ActiveModal{modals::ConfirmCloseTab{busy}});
  dialog(modals::CloseTabCancelled{});
  EXPECT_FALSE(modal());
  EXPECT_EQ(id(0), busy);

  header(header::CloseTab{busy});
  dialog(modals::CloseTabConfirmed{busy});
  EXPECT_FALSE(modal());
  // The main window's last tab closed: a fresh "Tab 1" takes its place.
  ASSERT_EQ(tabs().tabs.size(), 1u);
  EXPECT_NE(id(0), busy);
  EXPECT_EQ(tabs().tabs[0].name, "Tab 1");
}

TEST_F(TabMessages, APressActivatesAndASecondQuickPressRenames) {
  ManualClock clock;
  ScopedManualClock scoped(clock);
  header(header::AddTab{7});
  const Uuid first = id(0);
  header(header::TabPressed{first});
  EXPECT_EQ(tabs().active, first);
  EXPECT_EQ(app.windows.at(7).dragged_tab, first);
  header(header::TabReleased{});
  EXPECT_FALSE(app.windows.at(7).dragged_tab);
  clock.advance(401ms);
  header(header::TabPressed{first});
  EXPECT_FALSE(modal());
  clock.advance(399ms);
  header(header::TabPressed{first});
  ASSERT_TRUE(modal());
  EXPECT_EQ(*modal(), (ActiveModal{modals::RenameTabDialog{"", first}}));

  // "Ok" does nothing while the name is empty.
  dialog(modals::RenameSubmitted{});
  EXPECT_TRUE(modal());
  dialog(modals::RenameNameEdited{"Majors"});
  dialog(modals::RenameSubmitted{});
  EXPECT_FALSE(modal());
  EXPECT_EQ(tabs().tabs[0].name, "Majors");
}

TEST_F(TabMessages, HoverFollowsTheCursorAndTradingLockIsSaved) {
  header(header::TabEntered{id(0)});
  EXPECT_EQ(app.windows.at(7).hovered_tab, id(0));
  header(header::TabLeft{id(0)});
  EXPECT_FALSE(app.windows.at(7).hovered_tab);

  header(header::SetTradingEnabled{false});
  EXPECT_FALSE(app.config.general.trading_enabled);
  EXPECT_TRUE(app.persist->is_pending(
      PersistTarget::config(core::storage::ConfigStore::General)));
}

TEST(ToastMessages, CardsAreAddedAndDismissedByPosition) {
  App app = app_new(BootState{});
  auto quiet = app.config.sounds;
  quiet.enabled = false;  // the locked notice's sound stays off here
  core::sound::replace_sound_settings(quiet);
  (void)update(app, Toast{toast::Show{{"A", "", ToastKind::Info}}});
  (void)update(app, Toast{toast::Show{{"B", "", ToastKind::Success}}});
  (void)update(app, Toast{toast::TradingLocked{}});
  ASSERT_EQ(app.toasts.size(), 3u);
  EXPECT_EQ(app.toasts[2], (ToastItem{"LOCKED", "Trading is locked.", ToastKind::Error}));
  (void)update(app, Toast{toast::Dismiss{0}});
  (void)update(app, Toast{toast::Dismiss{5}});  // past the list: ignored
  ASSERT_EQ(app.toasts.size(), 2u);
  EXPECT_EQ(app.toasts[0].title, "B");
  EXPECT_EQ(message_log_name(Toast{toast::Dismiss{}}), "Toast");
  EXPECT_EQ(message_log_name(Panes{Uuid{}, pane_grid::Resized{}}), "Panes:Resized");
  EXPECT_EQ(message_log_name(Panes{Uuid{}, pane_grid::Pane{0, panes::pane_message::Focus{true}}}), "Pane:Focus");
  core::sound::replace_sound_settings({});
}

}  // namespace
}  // namespace vantrell::gui::app

namespace vantrell::gui::app {
namespace {

// The header's version and connection buttons open their dialogs; the connections list
// toggles; closing a modal closes the modal of every window.
TEST(HeaderDialogs, AboutConnectionsAndCloseModal) {
  BootState boot;
  boot.persist = std::make_shared<core::storage::PersistQueue>(
      std::make_shared<core::storage::InlineExecutor>());
  App app = app_new(std::move(boot));
  (void)update(app, MainWindowOpened{7, Size{1600, 900}});
  app.windows[9].modal = modals::LinkedModulesNotice{};

  (void)update(app, Header{header::OpenAbout{}});
  EXPECT_EQ(app.windows.at(7).modal, std::optional<ActiveModal>(modals::About{}));
  (void)update(app, Header{header::ToggleConnections{}});
  EXPECT_EQ(app.windows.at(7).modal, std::optional<ActiveModal>(modals::Connections{}));
  (void)update(app, Header{header::ToggleConnections{}});
  EXPECT_FALSE(app.windows.at(7).modal);

  (void)update(app, Header{header::OpenAbout{}});
  (void)update(app, Modals{7, modals::CloseModal{}});
  EXPECT_FALSE(app.windows.at(7).modal);
  EXPECT_FALSE(app.windows.at(9).modal);

  app.windows[9].modal = modals::LinkedModulesNotice{};
  (void)update(app, Modals{9, modals::LinkedModulesDismissed{}});
  EXPECT_FALSE(app.windows.at(9).modal);
}

}  // namespace
}  // namespace vantrell::gui::app

namespace vantrell::gui::app {
namespace {

// Two presses on the clock detach it; a press on the floating clock and a move drag it to a
// stored place; the release stores the settings; two more presses put it back in the header.
TEST(ClockMessages, DoublePressDetachesAndDragMovesTheClock) {
  BootState boot;
  boot.persist = std::make_shared<core::storage::PersistQueue>(
      std::make_shared<core::storage::InlineExecutor>());
  App app = app_new(std::move(boot));
  (void)update(app, MainWindowOpened{7, Size{1000, 700}});
  auto& g = app.config.general;
  g.clock_detached = false;
  g.clock_position.reset();
  const auto general = core::storage::PersistTarget::config(core::storage::ConfigStore::General);

  (void)update(app, Header{header::ClockPressed{}});
  (void)update(app, Header{header::ClockReleased{}});
  (void)update(app, Header{header::ClockPressed{}});
  EXPECT_TRUE(g.clock_detached);
  EXPECT_TRUE(app.persist->is_pending(general));
  EXPECT_FALSE(app.clock_drag);
  (void)update(app, Header{header::ClockReleased{}});

  // The floating clock starts 200 from the right edge, 50 from the top.
  EXPECT_EQ(detached_clock_position(g.clock_position, 1000), (Point{800, 50}));
  EXPECT_EQ(detached_clock_position(g.clock_position, 200), (Point{50, 50}));
  EXPECT_EQ(detached_clock_position(std::pair{30.0f, -8.0f}, 1000), (Point{30, 0}));

  app.last_clock_press.reset();
  (void)update(app, CursorMoved{7, Point{810, 60}});
  (void)update(app, Header{header::ClockPressed{}});
  ASSERT_TRUE(app.clock_drag);
  (void)update(app, CursorMoved{7, Point{410, 160}});
  ASSERT_TRUE(g.clock_position);
  EXPECT_EQ(*g.clock_position, (std::pair{400.0f, 150.0f}));
  (void)update(app, Header{header::MouseReleased{}});
  EXPECT_FALSE(app.clock_drag);
  (void)update(app, CursorMoved{7, Point{10, 10}});
  EXPECT_EQ(*g.clock_position, (std::pair{400.0f, 150.0f}));

  (void)update(app, Header{header::ClockPressed{}});
  (void)update(app, Header{header::ClockPressed{}});
  EXPECT_FALSE(g.clock_detached);
}

}  // namespace
}  // namespace vantrell::gui::app

namespace vantrell::gui::app {
namespace {

// The bell opens and closes the notifications panel and marks the history read; the panel's
// tabs, clear-all and grips change the panel, the history and the stored size.
TEST(HeaderDialogs, NotificationsPanel) {
  BootState boot;
  boot.persist = std::make_shared<core::storage::PersistQueue>(
      std::make_shared<core::storage::InlineExecutor>());
  App app = app_new(std::move(boot));
  (void)update(app, MainWindowOpened{7, Size{1600, 900}});
  auto& history = labels::notification_history();
  history.clear();
  history.post("Order filled", "", labels::NotificationCategory::Trading, 0, utc_now());
  EXPECT_EQ(history.unread(), 1u);

  (void)update(app, Header{header::ToggleNotifications{}});
  EXPECT_EQ(app.windows.at(7).modal, std::optional<ActiveModal>(modals::Notifications{}));
  EXPECT_EQ(history.unread(), 0u);
  (void)update(app, Modals{7, modals::NotificationsCategory{1}});
  EXPECT_EQ(app.windows.at(7).modal, std::optional<ActiveModal>(modals::Notifications{1}));
  (void)update(app, Modals{7, modals::NotificationsResized{400, 500}});
  EXPECT_EQ(app.config.general.notifications_modal_size, (std::pair{400.0f, 500.0f}));
  EXPECT_TRUE(app.persist->is_pending(
      core::storage::PersistTarget::config(core::storage::ConfigStore::General)));
  (void)update(app, Modals{7, modals::NotificationsCleared{}});
  EXPECT_TRUE(history.snapshot().empty());
  (void)update(app, Header{header::ToggleNotifications{}});
  EXPECT_FALSE(app.windows.at(7).modal);
}

}  // namespace
}  // namespace vantrell::gui::app

namespace vantrell::gui::app {
namespace {

// A press on the connections list's title bar and a move drag it; the release ends the drag.
TEST(HeaderDialogs, ConnectionsListDrags) {
  App app = app_new(BootState{});
  (void)update(app, MainWindowOpened{7, Size{1600, 900}});
  (void)update(app, Header{header::ToggleConnections{}});
  (void)update(app, CursorMoved{7, Point{1400, 50}});
  (void)update(app, Modals{7, modals::DragStart{2}});
  (void)update(app, CursorMoved{7, Point{1300, 80}});
  EXPECT_EQ(app.windows.at(7).modal, std::optional<ActiveModal>(modals::Connections{-100, 30}));
  (void)update(app, Header{header::MouseReleased{}});
  (void)update(app, CursorMoved{7, Point{0, 0}});
  EXPECT_EQ(app.windows.at(7).modal, std::optional<ActiveModal>(modals::Connections{-100, 30}));
  // Another dialog's id starts nothing here.
  (void)update(app, Modals{7, modals::DragStart{3}});
  EXPECT_FALSE(app.modal_drag);
}

}  // namespace
}  // namespace vantrell::gui::app
