// Every store that writes back what it loaded keeps a file it could read only in part: the
// load names the file and what was reset, and the first save gives the original a backup
// name before replacing it.
#include <gtest/gtest.h>

#include <functional>

#include "base/log/capture.h"
#include "base/time/time.h"
#include "core/storage/logs/equity_log.h"
#include "core/storage/logs/funding_log.h"
#include "core/storage/logs/trade_log.h"
#include "core/alerts/price_alerts.h"
#include "core/storage/startup/data_stores.h"
#include "core/storage/store_table.h"
#include "core/storage/layout/tree/windows.h"
#include "core/storage/ledgers/ledgers.h"
#include "core/storage/settings/config/config.h"
#include "core/storage/settings/config/startup.h"
#include "core/storage/settings/hotkeys/store.h"
#include "core/storage/connections/proxies.h"
#include "core/storage/connections/dedicated_proxy.h"
#include "core/storage/ui_state/drawings.h"
#include "core/storage/ui_state/exchanges_state.h"
#include "core/storage/ui_state/levels.h"
#include "core/storage/caches/market_caches.h"
#include "core/storage/ui_state/modals.h"
#include "core/storage/ui_state/screener_defaults.h"
#include "core/storage/startup/ui_state.h"
#include "platform/credentials/credentials.h"
#include "src/storage/theme/settings.h"
#include "tests/src/startup/support.h"

namespace vantrell::startup {
namespace {

namespace fs = std::filesystem;
using core::storage::Storage;
using core::storage::StoreCodec;
using startup_test::names_starting;
using startup_test::read_text;
using startup_test::write_text;

struct StoreRow {
  std::string path;  // relative to the data folder
  std::string text;  // the file: it parses, but not whole
  // A part of the load's `reset` field; empty: the damaged key was required, so the file does
  // not read at all and takes the corrupt-file road (backup, default) instead.
  std::string reset;
  std::function<void()> load_and_write_back;  // the program's load, then its save
};

// The stored form of `value` with its first top-level key that is not required misspelt (last
// letter -> 'Q'); a record whose keys are all required has its first key misspelt.
template <class T>
StoreRow misspelt_row(const Storage<T>& store, const T& value = T{}) {
  const serde::TypeDesc& root = StoreCodec<T>::root_desc();
  EXPECT_EQ(root.kind, serde::Kind::Record) << store.spec().relative_path;
  EXPECT_EQ(root.shape, serde::Shape::Struct) << store.spec().relative_path;
  auto bytes = StoreCodec<T>::write(store.format(), value);
  EXPECT_TRUE(bytes) << store.spec().relative_path;
  const std::string stored = bytes ? *bytes : std::string();
  const bool binary = store.format() == core::storage::StorageFormat::MsgPack;
  auto load_and_save = [&store] { (void)store.save(store.load()); };
  for (bool required : {false, true}) {
    for (const auto& f : root.fields) {
      if (f.runtime_only || (f.presence == serde::Presence::Required) != required) continue;
      const auto at = stored.find(binary ? f.name : f.name + ":");
      if (at == std::string::npos) continue;
      std::string text = stored;
      text[at + f.name.size() - 1] = 'Q';
      std::string damaged = f.name;
      damaged.back() = 'Q';
      std::string reset =
          required ? ""
                   : "unknown key `" + damaged + "` skipped; `" + f.name + "` reset to its defaults";
      return StoreRow{store.spec().relative_path, text, reset, load_and_save};
    }
  }
  ADD_FAILURE() << store.spec().relative_path << ": no top-level key in the stored form";
  return {};
}

// A trade log with one fill.
core::storage::logs::TradeLogFile one_fill() {
  core::storage::logs::TradeLogEntry e;
  e.api_key = "key";
  e.order_id = "1";
  e.symbol = "BTCUSDT";
  e.quote_asset = "USDT";
  e.price = Decimal(100);
  e.qty = Decimal(1);
  e.time = utc_now();
  return {{e}};
}

std::vector<StoreRow> rows() {
  using namespace core::storage;
  std::vector<StoreRow> out;

  // The start-up roads of the three files that lost data without a trace.
  StoreRow config = misspelt_row(settings::config::config_store());
  config.load_and_write_back = [] { (void)settings::config::load_settings_at_startup(); };
  out.push_back(config);

  // Cut inside an order-book entry: the lenient list drops the broken entry.
  const auto hotkeys = settings::hotkeys::write_hotkeys(StorageFormat::Yaml,
                                                        settings::hotkeys::Hotkeys{});
  EXPECT_TRUE(hotkeys);
  const std::string hotkeys_text =
      hotkeys->substr(0, hotkeys->find("!OrderBook SellMarket") + 21) + "\n";
  out.push_back({"config/hotkeys.yaml", hotkeys_text, "a hotkey entry that does not read was dropped",
                 [] { (void)settings::hotkeys::init_hotkeys(); }});

  StoreRow trades = misspelt_row(logs::trade_log_store(), one_fill());
  trades.load_and_write_back = [] {
    auto stores = core::storage::startup::load_data_stores();
    ASSERT_TRUE(logs::save_trade_log(*stores.trade_log.entries));
  };
  out.push_back(trades);

  // Every other store whose file is one record, through its own store.
  out.push_back(misspelt_row(logs::funding_log_store()));
  out.push_back(misspelt_row(logs::equity_log_store()));
  out.push_back(misspelt_row(ledgers::spot_cost_basis_store()));
  out.push_back(misspelt_row(ledgers::finres_reset_store()));
  out.push_back(misspelt_row(ledgers::dismissed_orders_store()));
  out.push_back(misspelt_row(connections::cloud_store()));
  out.push_back(misspelt_row(layout::tree::windows_store(), layout::tree::PersistedWindows{}));
  out.push_back(misspelt_row(layout::tree::legacy_layout_store()));
  out.push_back(misspelt_row(core::storage::startup::window_state_store()));
  out.push_back(misspelt_row(ui_state::levels_store()));
  out.push_back(misspelt_row(ui_state::modals_store()));
  out.push_back(misspelt_row(ui_state::screener_defaults_store()));
  out.push_back(misspelt_row(ui_state::exchanges_state_store(),
                             ui_state::default_exchanges_state()));
  out.push_back(misspelt_row(ui_state::drawings_store()));
  out.push_back(misspelt_row(caches::order_book_cache_store()));
  out.push_back(misspelt_row(caches::cluster_ring_cache_store()));
  out.push_back(misspelt_row(connections::dedicated_proxy_store()));
  // The price alerts' own load and save, over the same file and record.
  static const Storage<core::alerts::PriceLevels> price_alerts(store_spec("price_alerts.ron"));
  StoreRow alerts = misspelt_row(price_alerts);
  alerts.load_and_write_back = [] {
    (void)core::alerts::save_price_alerts(core::alerts::load_price_alerts());
  };
  out.push_back(alerts);
  out.push_back(misspelt_row(vantrell::storage::theme::theme_settings_store()));
  return out;
}

using PartlyReadStores = startup_test::TempFolder;

TEST_F(PartlyReadStores, KeepTheOriginalBeforeWritingOverIt) {
  platform::credentials::ScopedCredentialStore creds{
      std::make_shared<platform::credentials::InMemoryCredentialStore>()};
  for (const StoreRow& row : rows()) {
    SCOPED_TRACE(row.path);
    const fs::path file = data_ / row.path;
    write_text(file, row.text);
    log::LogCapture logs;

    row.load_and_write_back();

    const auto events = logs.events();
    if (row.reset.empty()) {
      EXPECT_TRUE(logs.contains(LogLevel::Warn, "Backed up corrupt store before resetting to default"));
    } else {
      const auto warn = std::find_if(events.begin(), events.end(), [&](const auto& e) {
        return e.message.ends_with(
                   "read in part; the file is kept as a backup before it is saved again") &&
               e.field_text("path") == "\"" + file.string() + "\"";
      });
      ASSERT_NE(warn, events.end());
      EXPECT_EQ(warn->level, LogLevel::Warn);
      EXPECT_NE(warn->field_text("reset").value_or("").find(row.reset), std::string::npos)
          << warn->field_text("reset").value_or("");
      EXPECT_TRUE(
          logs.contains(LogLevel::Warn, "Backed up partly read store before saving over it"));
    }

    const auto backups =
        names_starting(file.parent_path(), file.filename().string() + ".corrupt-");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(read_text(file.parent_path() / backups[0]), row.text);
    EXPECT_NE(read_text(file), row.text);  // written back
  }
}

}  // namespace
}  // namespace vantrell::startup
