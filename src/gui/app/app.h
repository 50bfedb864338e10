#pragma once
// App: all GUI state, owned by the main thread and changed only by `update`.
#include <atomic>
#include <expected>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/clock.h"
#include "core/alerts/price_alerts.h"
#include "core/storage/connections/connection.h"
#include "core/storage/startup/data_stores.h"
#include "core/storage/layout/tree/windows.h"
#include "core/storage/settings/config/config.h"
#include "core/storage/params/params.h"
#include "core/storage/persist.h"
#include "core/storage/connections/dedicated_proxy.h"
#include "core/storage/caches/exchange_metadata_cache.h"
#include "core/storage/ui_state/levels.h"
#include "core/storage/caches/market_caches.h"
#include "core/storage/ui_state/modals.h"
#include "core/storage/caches/symbols_cache.h"
#include "core/storage/ui_state/symbols_state.h"
#include "core/storage/startup/ui_state.h"
#include "core/exchanges/api/exchange_api.h"
#include "core/exchanges/api/factory.h"
#include "src/gui/app/message.h"
#include "src/gui/app/pane_grid_state.h"
#include "src/gui/app/tick.h"
#include "src/storage/theme/settings.h"

namespace vantrell::gui::app {

// The settings the GUI runtime reads now; the full settings file takes their place once it
// is loaded at start-up.
struct AppSettings {
  TickRate tick_rate = TickRate::Hz60;
  bool show_time = true;
  std::uint8_t millisecond_digits = 0;
  // Interface scale in percent; the view clamps it to 50..300.
  std::uint16_t scale_percent = 100;
  // Whether the main window shows its header (tab strip and status row).
  bool header = true;
};

struct App;

// Builds the save job of a store from the App's current values (a copy taken on the main
// thread), or nothing when the target has nothing to write. The start-up installs the
// program's; an App built without one saves nothing.
using SaveJobFactory = std::function<std::optional<core::storage::SaveJob>(
    const App&, core::storage::PersistTarget)>;

// Work that must run when the program ends (writing pending saves). The persistence code
// registers its flush here; hooks run in registration order on the main thread.
using ExitHook = std::function<void(App&)>;

// The UI state of `state/` loaded at start-up (core/storage/startup): among others `windows`
// ("state/windows.ron": every window with its tab list, the main window first; the App always
// holds at least the main window with one tab, app_new adds a new tab when none was loaded),
// the dialog, exchange, symbol and screener stores, and the live drawing and level sets.
using UiState = core::storage::startup::LoadedUiState;

// What the start-up loaded, moved whole into the application when the GUI starts.
struct BootState {
  AppSettings settings;
  // The settings files (`config/general.yaml` and the bindings of `config/hotkeys.yaml`).
  core::storage::settings::config::Config config;
  storage::theme::LoadedTheme theme;
  // The build parameters; read-only for the whole run.
  core::storage::params::Params params;
  UiState ui_state;
  core::alerts::PriceLevels price_alerts;
  core::storage::caches::SymbolsCache symbols_cache;
  core::storage::caches::ExchangeMetadataCache exchange_metadata_cache;
  // The cached dedicated proxy while it has not expired.
  std::optional<core::storage::connections::Proxy> dedicated_proxy;
  // The account data stores of `data/` (exchange list, connections, proxies, logs, ledgers,
  // cloud link), as load_data_stores() returned them.
  core::storage::startup::DataStores data_stores;
  // The persist step's queue; empty in tests that build an App by hand.
  std::shared_ptr<core::storage::PersistQueue> persist;
  SaveJobFactory save_jobs;
  // Where background writes other than the persist queue's run (the market caches' flush);
  // the blocking pool in the program, none in tests that build an App by hand (then they run
  // on the calling thread).
  std::shared_ptr<core::storage::BlockingExecutor> blocking;
  std::vector<ExitHook> exit_hooks;
  // Delivered once the main window has opened (the start-up sends LoadExchanges).
  std::vector<Message> startup_messages;
};

// The two market caches (the last book of every shown market, the newest trades of its
// cluster engine), each shared copy-on-write with the save job that writes it, with the flag
// that such a job is in flight.
struct MarketCaches {
  std::shared_ptr<core::storage::caches::OrderBookCache> order_book =
      std::make_shared<core::storage::caches::OrderBookCache>();
  std::shared_ptr<core::storage::caches::ClusterRingCache> cluster_rings =
      std::make_shared<core::storage::caches::ClusterRingCache>();
  std::shared_ptr<std::atomic<bool>> order_book_saving = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> cluster_saving = std::make_shared<std::atomic<bool>>(false);
  std::optional<MonotonicInstant> last_capture;
  std::optional<MonotonicInstant> last_flush;
};

// A tear-off window being reopened at start-up: what goes into it once it has opened. The
// tick drops a request that has waited 30 s.
struct PendingRestore {
  MonotonicInstant requested_at{};
  core::storage::layout::tree::Tabs tabs;
  std::string name;
};

// What the tick carries from one tick to the next.
struct TickState {
  std::optional<MonotonicInstant> spot_prices_requested;
  std::optional<MonotonicInstant> trade_log_trimmed;
  std::optional<MonotonicInstant> trade_log_ingested;
  std::optional<MonotonicInstant> trade_log_flushed;
  // Entries were added to the trade log since its last save request.
  bool trade_log_dirty = false;
  std::optional<MonotonicInstant> equity_sampled;
  // The local minute (minutes since 1970 in the settings' time zone) each alarm last sounded.
  std::optional<std::int64_t> last_alarm_minute;
  std::optional<std::int64_t> last_tf_alarm_minute;
  // The clock reading the header shows, in its own unit (a second, or 10^-digits of one);
  // a new unit is something new to draw.
  std::optional<std::int64_t> shown_clock_unit;
};

// A pane waiting for its instrument from the markets dialog.
struct MarketsRequest {
  Uuid tab;
  std::uint64_t pane = 0;
  panes::pane_message::MarketTarget target = panes::pane_message::MarketTarget::OrderBook;
  // The exchange the dialog starts on.
  std::optional<core::market::Exchange> exchange;
  friend bool operator==(const MarketsRequest&, const MarketsRequest&) = default;
};

// A live content that shows one market (an order book, a chart).
struct LiveMarketContent : LiveContent {
  core::market::Symbol symbol;
  core::market::Exchange exchange;
  std::optional<std::string> account;
};

// What a live content is made for: the pane (its tab and id key the streams), its kind and
// market, and the loaded exchange that serves it.
struct ContentRequest {
  Uuid tab;
  std::uint64_t pane = 0;
  core::storage::layout::tree::PaneKind kind = core::storage::layout::tree::PaneKind::OrderBook;
  core::market::Symbol symbol;
  core::market::Exchange exchange;
  std::optional<std::string> account;
  std::shared_ptr<core::exchanges::ExchangeApi> adapter;
};

// Makes the live content of an order-book or chart pane (subscribing its streams), or the
// error text. Dropping the content releases the streams.
using LiveContentFactory = std::function<std::expected<std::shared_ptr<LiveMarketContent>, std::string>(
    const ContentRequest&)>;

// The state of one open OS window.
struct AppWindow {
  std::string title;
  bool fullscreen = false;
  bool maximized = false;
  bool focused = false;
  std::optional<Point> position;
  Size size;
  bool title_bar_hovered = false;
  // The dialog shown over the window's content.
  std::optional<ActiveModal> modal;
  // The tab strip: the tab under the cursor, the tab pressed (and maybe being dragged).
  std::optional<Uuid> hovered_tab;
  std::optional<Uuid> dragged_tab;
  // The window's entry in the stored layout (`ui_state.windows.windows`): its place, size
  // and tab list; the main window's is the first. None for a window that shows no tabs.
  std::optional<std::size_t> layout;
  // The pointer left the window since a tab was pressed in it (a release then tears the tab
  // off into a new window).
  bool dragged_out = false;
  // A pane of this window asked for the markets dialog.
  std::optional<MarketsRequest> markets_request;
};

// The loaders' finished results: each loader appends its own under the mutex before it
// delivers ExchangeLoaded, which takes the whole list.
struct LoadedExchanges {
  std::mutex mutex;
  std::vector<core::exchanges::LoadOutcome> entries;
};

// A window the App asked the runtime to open, until its Opened event names it.
struct PendingWindow {
  // A tear-off window of the stored layout: its entry in `ui_state.windows.windows`.
  std::optional<std::size_t> layout;
  // A tab opened in a new window of its own.
  std::optional<Uuid> tab;
};

// A tab press in progress: the window it started in and the tab.
struct TabDrag {
  WindowId window = 0;
  Uuid tab;
};

// How long a notification card stays.
inline constexpr std::chrono::seconds kToastTimeout{5};
// The sound of an action refused while trading is locked.
inline constexpr std::size_t kTradingLockedSoundIndex = 14;

// The floating clock's top-left corner in the main window: the stored position (top at least
// 0), else 200 from the right edge (at least 50) and 50 from the top.
Point detached_clock_position(const std::optional<std::pair<float, float>>& stored,
                              float window_width);

// Two presses on one tab at most this far apart open its rename dialog.
inline constexpr std::chrono::nanoseconds kTabDoublePress = std::chrono::milliseconds(400);

struct App {
  AppSettings settings;

  // The stores the start-up loaded (see BootState).
  core::storage::settings::config::Config config;
  storage::theme::LoadedTheme theme;
  // The build parameters; the trading code passes their exchange map to new_client_order_id.
  core::storage::params::Params params;
  UiState ui_state;
  core::alerts::PriceAlertMap price_alerts;
  core::storage::caches::SymbolsCache symbols_cache;
  core::storage::caches::ExchangeMetadataCache exchange_metadata_cache;
  std::optional<core::storage::connections::Proxy> dedicated_proxy;
  // The account data stores; changed on this thread only, saved through their Data targets.
  core::storage::startup::DataStores data_stores;
  std::shared_ptr<core::storage::PersistQueue> persist;
  SaveJobFactory save_jobs;
  std::shared_ptr<core::storage::BlockingExecutor> blocking;
  MarketCaches caches;

  // Empty until the toolkit reports the main window open.
  std::optional<WindowId> main_window;
  std::map<WindowId, AppWindow> windows;
  // The pane grid of every tab of every window, by tab id. The stored tabs of `ui_state`
  // hold their stored form, written after every change of a grid.
  std::map<Uuid, PaneGridState> grids;
  // The loaded exchange adapters by exchange and market.
  std::map<core::market::Exchange, std::shared_ptr<core::exchanges::ExchangeApi>> adapters;
  std::shared_ptr<LoadedExchanges> loaded_exchanges = std::make_shared<LoadedExchanges>();
  // The markets whose adapter could not be made in this run (their connections stay enabled
  // in the stored list: a failure at start is often passing).
  std::set<core::market::Exchange> failed_exchanges;
  // Where the adapters' connections go out: the proxy router over the stored proxies and each
  // exchange's proxy choice; made at the first load.
  std::shared_ptr<core::exchanges::ExchangeProxyRoutes> proxy_routes;
  // The modifier keys held, as the last keyboard event reported them.
  std::uint16_t modifiers = 0;
  // A symbol list changed since the panes last looked.
  bool symbols_changed = false;
  // Messages the runtime delivers once the main window has opened (the start-up's
  // LoadExchanges).
  std::vector<Message> startup_messages;
  // Makes the live contents of order-book and chart panes; without one (tests that build an
  // App by hand) a pane keeps its stored record only.
  LiveContentFactory live_contents;
  // Windows being opened, by the request number of their Open operation.
  std::map<std::uint64_t, PendingWindow> pending_windows;
  std::uint64_t last_window_request = 0;
  // The stored tear-off windows are reopened once, when the main window has opened.
  bool layout_restored = false;
  // A tab press in progress and the pointer in screen coordinates while it lasts.
  std::optional<TabDrag> tab_drag;
  std::optional<Point> tab_drag_pointer;
  // The last press on a tab (two presses on one tab within 400 ms open the rename dialog).
  std::optional<std::pair<MonotonicInstant, Uuid>> last_tab_press;

  MonotonicInstant started_at{};
  std::optional<MonotonicInstant> last_tick;
  std::uint64_t tick_count = 0;
  TickState tick;
  // The notification cards of the main window, first on top.
  std::vector<ToastItem> toasts;
  std::map<WindowId, PendingRestore> pending_restores;
  // Whether the last messages changed what the windows show. Every message but a quiet tick
  // sets it; the runtime draws after a batch only when it is set, and clears it.
  bool view_changed = true;
  // The last cursor position reported by any window, in that window's coordinates.
  std::optional<CursorMoved> cursor;
  // The clock: its last press (two presses within 400 ms detach or re-attach it) and, while
  // the floating clock is dragged, the cursor's offset from its top-left corner.
  std::optional<MonotonicInstant> last_clock_press;
  std::optional<Point> clock_drag;
  // A dialog being dragged by its title bar: its window, its ModalId value, the cursor and the
  // dialog's offset when the drag began.
  struct ModalDrag {
    WindowId window = 0;
    std::uint8_t modal = 0;
    Point cursor;
    Point offset;
  };
  std::optional<ModalDrag> modal_drag;

  // Set once the main window asked to close; the loop ends after the batch.
  bool exit_requested = false;
  std::vector<ExitHook> exit_hooks;

  // The main window's state; panics before MainWindowOpened or when the map lacks it.
  AppWindow& main_window_state();
  const AppWindow& main_window_state() const;
};

// Builds the application from the boot state (on the main thread, once) with its first
// tasks.
App app_new(BootState boot);

// The main window's tab list (the first stored window's).
core::storage::layout::tree::Tabs& main_tabs(App& app);
const core::storage::layout::tree::Tabs& main_tabs(const App& app);

// The tab list a window shows; none for a window without one.
core::storage::layout::tree::Tabs* window_tabs(App& app, WindowId window);
const core::storage::layout::tree::Tabs* window_tabs(const App& app, WindowId window);

// The window that shows the stored layout entry; none while it is not open.
std::optional<WindowId> window_of_layout(const App& app, std::size_t layout);

// The pane grid of a tab; none for an unknown tab.
PaneGridState* tab_grid(App& app, const Uuid& tab);
const PaneGridState* tab_grid(const App& app, const Uuid& tab);

// Brings the pane grids in step with the stored tabs: a tab without a grid, or whose stored
// tree was replaced (an import, a duplicate), gets one built from its stored form; the grids
// of tabs that are gone are dropped with their live contents.
void sync_pane_grids(App& app);

// Marks a store for saving when the App has a persist queue (a pending target keeps the time
// of its first mark). Marking the general settings hands their `sounds` section to the sound
// player; marking the price alerts publishes them to the order-book workers.
void mark_for_save(App& app, core::storage::PersistTarget target);

// The tick timing that the current settings ask for.
TickTiming app_tick_timing(const App& app);

// Runs the exit hooks once (later calls do nothing).
void app_exit(App& app);

}  // namespace vantrell::gui::app
