// The pane grid's messages applied to the App: what each changes, which save, the stored tab
// following the grid, messages for panes that are gone, pane kinds from the chooser, links,
// and windows holding tabs (tear-off, move, restore of a stored layout).
#include <gtest/gtest.h>

#include "core/storage/layout/tree/tabs.h"
#include "src/gui/app/pane_content.h"
#include "src/gui/app/panes_update.h"
#include "src/gui/app/tabs_update.h"
#include "tests/src/gui/app/run_messages.h"

namespace vantrell::gui::app {
namespace {

namespace tree = core::storage::layout::tree;
namespace pm = panes::pane_message;
using core::storage::PersistTarget;
using core::storage::StateStore;

constexpr WindowId kMain = 7;

std::string shape(const geometry::Node& n) {
  if (n.kind == geometry::Node::Kind::Pane) return std::to_string(n.id);
  return std::string("(") + (n.axis == GridAxis::Horizontal ? "H " : "V ") + shape(*n.a) + " " +
         shape(*n.b) + ")";
}

class PanesUpdate : public ::testing::Test {
 public:
  void SetUp() override { open(BootState{}); }
  void open(BootState boot) {
    boot.persist = std::make_shared<core::storage::PersistQueue>(
        std::make_shared<core::storage::InlineExecutor>());
    app = app_new(std::move(boot));
    ops = run(app, MainWindowOpened{kMain, Size{1600, 900}});
  }
  Uuid tab() { return main_tabs(app).active; }
  const tree::Tab& active_tab_stored() {
    for (const auto& t : main_tabs(app).tabs) {
      if (t.id == tab()) return t;
    }
    return main_tabs(app).tabs.front();
  }
  PaneGridState& grid() { return *tab_grid(app, tab()); }
  std::vector<WindowOp> panes(PanesMessage m) { return run(app, Panes{tab(), std::move(m)}); }
  std::vector<WindowOp> pane(PaneId id, panes::PaneMessage m) {
    return panes(pane_grid::Pane{id, std::move(m)});
  }
  bool saved() {
    const bool pending = app.persist->is_pending(PersistTarget::state(StateStore::Layout));
    app.persist = std::make_shared<core::storage::PersistQueue>(
        std::make_shared<core::storage::InlineExecutor>());
    return pending;
  }
  App app;
  std::vector<WindowOp> ops;
};

TEST_F(PanesUpdate, GridMessagesChangeTheGridAndSaveAsTheirRulesSay) {
  struct Step {
    const char* name;
    std::function<PanesMessage(PanesUpdate&)> message;
    const char* shape;
    bool save;
  };
  const std::vector<Step> steps = {
      {"split right", [](PanesUpdate&) -> PanesMessage { return pane_grid::Split{0, pane_grid::Axis::Vertical}; },
       "(V 0 1)", true},
      {"split the new pane down",
       [](PanesUpdate&) -> PanesMessage { return pane_grid::Split{1, pane_grid::Axis::Horizontal}; }, "(V 0 (H 1 3))",
       true},
      {"maximize does not save", [](PanesUpdate&) -> PanesMessage { return pane_grid::Maximize{3}; }, "(V 0 (H 1 3))",
       false},
      {"close the maximized pane", [](PanesUpdate&) -> PanesMessage { return pane_grid::Close{3}; }, "(V 0 1)", true},
      {"drop onto the top of the grid",
       [](PanesUpdate&) -> PanesMessage {
         return pane_grid::Dropped{1, {std::nullopt, {}, pane_grid::GridEdge::Top}};
       },
       "(H 1 0)", true},
      {"a resize saves", [](PanesUpdate& t) -> PanesMessage { return pane_grid::Resized{t.grid().root.id, 0.3f}; },
       "(H 1 0)", true},
      {"a split of a pane that is gone still saves",
       [](PanesUpdate&) -> PanesMessage { return pane_grid::Split{3, pane_grid::Axis::Vertical}; }, "(H 1 0)", true},
      {"minimize", [](PanesUpdate&) -> PanesMessage { return pane_grid::Minimize{}; }, "(H 1 0)", false},
  };
  (void)saved();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    panes(s.message(*this));
    EXPECT_EQ(shape(grid().root), s.shape);
    EXPECT_EQ(saved(), s.save);
    EXPECT_FALSE(grid_invariant_error(grid()));
    EXPECT_EQ(grid().maximized.has_value(), std::string_view(s.name) == "maximize does not save");
    // The stored tab always holds the grid's stored form.
    EXPECT_EQ(active_tab_stored().panes.root, grid_to_stored(grid()));
  }
  EXPECT_TRUE(active_tab_stored().layout_customized);
}

TEST_F(PanesUpdate, TheOnlyPaneIsEmptiedNotRemoved) {
  pane(0, pm::Content{panes::content_message::TypeSelection{tree::PaneKind::Analysis}});
  ASSERT_EQ(grid().panes.at(0).content.kind(), tree::PaneKind::Analysis);
  pane(0, pm::Close{});
  EXPECT_EQ(shape(grid().root), "0");
  EXPECT_TRUE(grid().panes.at(0).content.is_empty());
}

TEST_F(PanesUpdate, ChooserKindsCreateContentOrAskForAMarket) {
  struct Case {
    tree::PaneKind kind;
    bool content;  // the pane takes the kind at once; else the markets dialog is asked for
  };
  const Case cases[] = {{tree::PaneKind::Table, true},       {tree::PaneKind::Watchlist, true},
                        {tree::PaneKind::Analysis, true},    {tree::PaneKind::Screener, true},
                        {tree::PaneKind::FinRes, true},      {tree::PaneKind::OrderBook, false},
                        {tree::PaneKind::Chart, false},      {tree::PaneKind::RecurringOrders, false},
                        {tree::PaneKind::DeviationCapture, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(tree::pane_kind_name(c.kind));
    pane(0, pm::ResetContent{});
    app.windows.at(kMain).markets_request.reset();
    (void)saved();
    pane(0, pm::Content{panes::content_message::TypeSelection{c.kind}});
    if (c.content) {
      EXPECT_EQ(grid().panes.at(0).content.kind(), c.kind);
      EXPECT_TRUE(saved());
      EXPECT_FALSE(app.windows.at(kMain).markets_request);
    } else {
      EXPECT_TRUE(grid().panes.at(0).content.is_empty());
      ASSERT_TRUE(app.windows.at(kMain).markets_request);
      EXPECT_EQ(app.windows.at(kMain).markets_request->pane, 0u);
    }
  }
}

TEST_F(PanesUpdate, MessagesForPanesOrTabsThatAreGoneAreDropped) {
  panes(pane_grid::Split{0, pane_grid::Axis::Vertical});
  panes(pane_grid::Close{1});
  const tree::Configuration before = grid_to_stored(grid());
  pane(1, pm::Content{panes::content_message::TypeSelection{tree::PaneKind::Table}});
  pane(1, pm::Split{geometry::Axis::Vertical});
  EXPECT_EQ(grid_to_stored(grid()), before);
  EXPECT_EQ(shape(grid().root), "0");
  (void)run(app, Panes{Uuid::new_v4(), pane_grid::Split{0, pane_grid::Axis::Vertical}});
  EXPECT_EQ(shape(grid().root), "0");
}

TEST_F(PanesUpdate, LinkAndFocusAreThePanesOwn) {
  pane(0, pm::LinkSelection{true});
  EXPECT_TRUE(grid().panes.at(0).link_picker_open);
  pane(0, pm::SetLink{"A"});
  EXPECT_FALSE(grid().panes.at(0).link_picker_open);
  EXPECT_EQ(grid().panes.at(0).link, "A");
  EXPECT_EQ(active_tab_stored().panes.root.pane()->link, "A");
  pane(0, pm::Focus{true});
  EXPECT_TRUE(grid().panes.at(0).focused);
}

TEST_F(PanesUpdate, AnImportedTreeRebuildsTheGrid) {
  main_tabs(app).tabs[0].panes.root = tree::Configuration::split(tree::Axis::Vertical, 0.5f, {}, {});
  (void)run(app, Empty{});
  EXPECT_EQ(shape(grid().root), "(V 0 1)");
}

// A live content that counts the live ones, so that a test sees every release.
struct CountedContent : LiveMarketContent {
  explicit CountedContent(int& live) : live_(live) { ++live_; }
  ~CountedContent() override { --live_; }
  int& live_;
};

TEST_F(PanesUpdate, LiveContentsAreReleasedWithTheirPaneTabAndWindow) {
  int live = 0;
  app.live_contents = [&](const ContentRequest& r)
      -> std::expected<std::shared_ptr<LiveMarketContent>, std::string> {
    auto c = std::make_shared<CountedContent>(live);
    c->symbol = r.symbol;
    c->exchange = r.exchange;
    return c;
  };
  // An adapter is needed for a pane to go live; the fake lists nothing, so a pane is made
  // live directly through the market setter.
  const core::market::Exchange exchange{core::market::ExchangeName::Binance, core::market::MarketType::Futures};
  app.adapters[exchange] = nullptr;
  core::market::Symbol btc{"BTCUSDT", {"BTC", "USDT"}, {}, {}, {}, {}, true};
  auto select = [&](PaneId id) {
    pane(id, pm::SelectedMarket{btc, exchange, std::nullopt, pm::MarketTarget::OrderBook});
  };
  select(0);
  EXPECT_EQ(live, 1);
  EXPECT_EQ(grid().panes.at(0).content.kind(), tree::PaneKind::OrderBook);
  select(0);  // the same market: nothing is remade
  EXPECT_EQ(live, 1);
  panes(pane_grid::Split{0, pane_grid::Axis::Vertical});
  select(1);
  EXPECT_EQ(live, 2);
  pane(1, pm::Close{});
  EXPECT_EQ(live, 1);
  pane(0, pm::ResetContent{});
  EXPECT_EQ(live, 0);
  // A tab closed with its live panes, and a tear-off window closed with its tabs.
  select(0);
  const Uuid first = tab();
  (void)run(app, Header{header::AddTab{kMain}});
  (void)run(app, Modals{kMain, modals::CloseTabConfirmed{first}});
  EXPECT_EQ(live, 0);
  select(0);
  ASSERT_EQ(live, 1);
  const Uuid moved = tab();
  auto opened = run(app, Header{header::OpenTabWindow{moved}});
  ASSERT_EQ(opened.size(), 1u);
  const auto request = std::get<window_op::Open>(opened[0]).request;
  (void)run(app, WindowEvent{9, window_event::Opened{{}, {1024, 768}, request}});
  EXPECT_EQ(live, 1);
  (void)run(app, WindowEvent{9, window_event::CloseRequested{}});
  EXPECT_EQ(live, 0);
}

TEST_F(PanesUpdate, ATabTornOffAndMovedBackKeepsItsPanes) {
  panes(pane_grid::Split{0, pane_grid::Axis::Vertical});
  const Uuid torn = tab();
  (void)run(app, Header{header::AddTab{kMain}});
  auto opened = run(app, Header{header::OpenTabWindow{torn}});
  ASSERT_EQ(opened.size(), 1u);
  const auto request = std::get<window_op::Open>(opened[0]).request;
  (void)run(app, WindowEvent{9, window_event::Opened{{}, {1024, 768}, request}});
  ASSERT_EQ(app.ui_state.windows.windows.size(), 2u);
  ASSERT_TRUE(window_tabs(app, 9));
  EXPECT_EQ(window_tabs(app, 9)->tabs.at(0).id, torn);
  EXPECT_EQ(main_tabs(app).tabs.size(), 1u);
  EXPECT_EQ(shape(tab_grid(app, torn)->root), "(V 0 1)");
  EXPECT_EQ(move_to_entries(app, 9), (std::vector<std::pair<WindowId, std::string>>{{kMain, "Move to: Main window"}}));

  // Moved back, the last tab of the tear-off closes its window.
  auto back = run(app, Header{header::MoveTabToWindow{torn, kMain}});
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(std::get<window_op::Close>(back[0]).window, 9u);
  EXPECT_EQ(app.ui_state.windows.windows.size(), 1u);
  EXPECT_EQ(main_tabs(app).active, torn);
  EXPECT_EQ(shape(tab_grid(app, torn)->root), "(V 0 1)");
  // The main window's only tab moved away leaves a new "Tab 1" behind.
  main_tabs(app).tabs.erase(main_tabs(app).tabs.begin());
  (void)run(app, Empty{});
  opened = run(app, Header{header::OpenTabWindow{torn}});
  (void)run(app, WindowEvent{10, window_event::Opened{{}, {1024, 768}, std::get<window_op::Open>(opened[0]).request}});
  ASSERT_EQ(main_tabs(app).tabs.size(), 1u);
  EXPECT_EQ(main_tabs(app).tabs[0].name, "Tab 1");
}

TEST_F(PanesUpdate, AReleaseOverAnotherWindowMovesTheDraggedTabThere) {
  const Uuid first = tab();
  (void)run(app, Header{header::AddTab{kMain}});
  const Uuid second = tab();
  auto opened = run(app, Header{header::OpenTabWindow{second}});
  (void)run(app, WindowEvent{9, window_event::Opened{{2000, 0}, {1024, 768}, std::get<window_op::Open>(opened[0]).request}});
  app.windows.at(kMain).position = Point{0, 0};
  (void)run(app, Header{header::TabPressed{first}});
  (void)run(app, CursorMoved{kMain, Point{2100, 50}});
  EXPECT_TRUE(app.windows.at(kMain).dragged_out);
  (void)run(app, Header{header::MouseReleased{}});
  ASSERT_EQ(window_tabs(app, 9)->tabs.size(), 2u);
  EXPECT_EQ(window_tabs(app, 9)->active, first);
  EXPECT_EQ(main_tabs(app).tabs.size(), 1u);  // refilled with "Tab 1"
}

TEST(PanesRestore, AStoredLayoutComesBackWithEveryWindowAndPane) {
  BootState boot;
  tree::PersistedWindow main;
  main.tabs = tree::single_tab("Books");
  main.tabs.tabs[0].panes.root = tree::Configuration::split(
      tree::Axis::Vertical, 0.3f, tree::Configuration::leaf(tree::TableContent{}),
      tree::Configuration::leaf(tree::FinResContent{}, std::string("A")));
  tree::PersistedWindow tear_off;
  tear_off.position = tree::Point{1700, 40};
  tear_off.size = tree::Size{900, 700};
  tear_off.tabs = tree::single_tab("Side");
  tear_off.tabs.tabs[0].panes.root = tree::Configuration::leaf(tree::AnalysisContent{});
  boot.ui_state.windows.windows = {main, tear_off};
  boot.persist = std::make_shared<core::storage::PersistQueue>(
      std::make_shared<core::storage::InlineExecutor>());
  App app = app_new(std::move(boot));
  const auto ops = run(app, MainWindowOpened{kMain, Size{1600, 900}});
  ASSERT_EQ(ops.size(), 1u);
  const auto& open = std::get<window_op::Open>(ops[0]);
  EXPECT_EQ(open.size, (Size{900, 700}));
  EXPECT_EQ(open.position, (Point{1700, 40}));
  (void)run(app, WindowEvent{9, window_event::Opened{{1700, 40}, {900, 700}, open.request}});
  ASSERT_TRUE(window_tabs(app, 9));
  EXPECT_EQ(window_tabs(app, 9)->tabs[0].name, "Side");
  EXPECT_EQ(shape(tab_grid(app, main_tabs(app).active)->root), "(V 0 1)");
  EXPECT_EQ(tab_grid(app, main_tabs(app).active)->panes.at(1).link, "A");
  // Nothing of the stored layout was replaced on the way: the layout as stored is kept.
  EXPECT_EQ(app.ui_state.windows.windows.size(), 2u);
  EXPECT_EQ(app.ui_state.windows.windows[1].tabs, tear_off.tabs);
  EXPECT_EQ(app.ui_state.windows.windows[0].tabs, main.tabs);
}

}  // namespace
}  // namespace vantrell::gui::app
