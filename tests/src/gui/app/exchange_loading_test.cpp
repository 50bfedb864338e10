// The exchange adapters brought into the App: the markets each exchange loads, the finished
// loaders taken in (symbol cache, failures shown and never switching connections off), the
// stored panes made live once their exchange is there, and a link group following a symbol
// onto another exchange's listing.
#include <gtest/gtest.h>

#include "core/alerts/journal.h"
#include "core/storage/layout/tree/tabs.h"
#include "src/gui/app/exchange_loading.h"
#include "src/gui/app/pane_content.h"
#include "tests/core/exchanges/api/fake_adapter.h"
#include "tests/src/gui/app/run_messages.h"

namespace vantrell::gui::app {
namespace {

namespace tree = core::storage::layout::tree;
namespace lp = core::storage::layout::panes;
namespace pm = panes::pane_message;
using core::market::Exchange;
using core::market::ExchangeName;
using core::market::MarketType;
using core::market::Symbol;
using core::storage::PersistTarget;

constexpr WindowId kMain = 7;
const Exchange kBinanceFutures{ExchangeName::Binance, MarketType::Futures};
const Exchange kOkxSpot{ExchangeName::Okx, MarketType::Spot};

Symbol symbol(std::string text, std::string base, std::string quote) {
  return Symbol{std::move(text), {std::move(base), std::move(quote)}, {}, {}, Decimal(1), {}, true};
}

std::unique_ptr<core::exchanges::ExchangeApi> adapter(std::vector<Symbol> symbols) {
  auto a = std::make_unique<core::exchanges::test::FakeAdapter>();
  a->set_symbols(std::move(symbols));
  return a;
}

tree::PaneContent stored_book(const Exchange& e, std::string base, std::string quote) {
  lp::OrderBookPane pane;
  pane.exchange = e;
  pane.symbol_pair = {std::move(base), std::move(quote)};
  return tree::OrderBookContent{tree::OrderBookFull{std::move(pane)}};
}

TEST(ExchangeLoading, MarketsLoadedPerExchange) {
  using M = std::vector<MarketType>;
  EXPECT_EQ(loadable_markets(ExchangeName::Alor), (M{MarketType::Moex}));
  EXPECT_EQ(loadable_markets(ExchangeName::Xpbee), (M{MarketType::Forex}));
  EXPECT_EQ(loadable_markets(ExchangeName::Bitunix), (M{MarketType::Futures}));
  EXPECT_EQ(loadable_markets(ExchangeName::EdgeX), (M{MarketType::Futures}));
  EXPECT_EQ(loadable_markets(ExchangeName::Bitmart), M{});
  EXPECT_EQ(loadable_markets(ExchangeName::Binance), (M{MarketType::Spot, MarketType::Futures}));
}

class LoadedApp : public ::testing::Test {
 protected:
  void SetUp() override {
    BootState boot;
    tree::PersistedWindow main;
    main.tabs = tree::single_tab("Books");
    main.tabs.tabs[0].panes.root = tree::Configuration::split(
        tree::Axis::Vertical, 0.5f, tree::Configuration::leaf(stored_book(kBinanceFutures, "BTC", "USDT"), "L"),
        tree::Configuration::leaf(stored_book(kOkxSpot, "ETH", "USDC"), "L"));
    boot.ui_state.windows.windows = {main};
    core::storage::connections::Connection bybit;
    bybit.exchange_name = ExchangeName::Bybit;
    bybit.futures = true;
    bybit.enabled = true;
    boot.data_stores.connections = {bybit};
    boot.persist = std::make_shared<core::storage::PersistQueue>(
        std::make_shared<core::storage::InlineExecutor>());
    app = app_new(std::move(boot));
    app.live_contents = [this](const ContentRequest& r)
        -> std::expected<std::shared_ptr<LiveMarketContent>, std::string> {
      requests.push_back(r);
      auto c = std::make_shared<LiveMarketContent>();
      c->symbol = r.symbol;
      c->exchange = r.exchange;
      c->account = r.account;
      return c;
    };
    (void)run(app, MainWindowOpened{kMain, Size{1600, 900}});
  }
  void loaded(Exchange e, core::exchanges::AdapterResult result) {
    std::lock_guard lock(app.loaded_exchanges->mutex);
    app.loaded_exchanges->entries.push_back({e, std::move(result)});
  }
  PaneGridState& grid() { return *tab_grid(app, main_tabs(app).active); }
  const LiveMarketContent* live(PaneId id) {
    return dynamic_cast<const LiveMarketContent*>(grid().panes.at(id).live.get());
  }
  App app;
  std::vector<ContentRequest> requests;
};

TEST_F(LoadedApp, FinishedLoadersAreTakenInAndStoredPanesGoLive) {
  EXPECT_FALSE(live(0));  // waiting for its exchange
  loaded(kBinanceFutures, adapter({symbol("BTCUSDT", "BTC", "USDT")}));
  loaded(Exchange{ExchangeName::Bybit, MarketType::Futures},
         std::unexpected(ErrorBox::from_text("error sending request for url (https://api.bybit.com/x)")));
  (void)run(app, ExchangeLoaded{});

  EXPECT_TRUE(app.adapters.contains(kBinanceFutures));
  EXPECT_TRUE(app.symbols_cache.contains(kBinanceFutures));
  EXPECT_TRUE(app.persist->is_pending(PersistTarget::symbols_cache()));
  // The stored order book on the loaded exchange is live; the other still waits.
  ASSERT_TRUE(live(0));
  EXPECT_EQ(live(0)->symbol.symbol, "BTCUSDT");
  EXPECT_FALSE(live(1));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].pane, 0u);
  EXPECT_EQ(requests[0].tab, main_tabs(app).active);
  // The failure is shown and kept for this run; the account stays enabled in the stored list.
  ASSERT_EQ(app.toasts.size(), 1u);
  EXPECT_EQ(app.toasts[0].title, "Bybit Futures");
  EXPECT_EQ(app.toasts[0].kind, ToastKind::Error);
  // The card's short text keeps the proxy hint; the journal keeps the whole text.
  EXPECT_NE(app.toasts[0].body.find("прокси"), std::string::npos);
  const auto journal = core::alerts::global_journal().entries();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.front().title, "Bybit Futures");
  EXPECT_NE(journal.front().text.find("https://api.bybit.com/x"), std::string::npos);
  EXPECT_TRUE(app.failed_exchanges.contains(Exchange{ExchangeName::Bybit, MarketType::Futures}));
  EXPECT_TRUE(app.data_stores.connections[0].enabled);
  EXPECT_FALSE(app.persist->is_pending(PersistTarget::data(core::storage::DataStore::Connections)));

  // A later message with nothing new changes nothing: the live pane is not remade.
  (void)run(app, ExchangeLoaded{});
  EXPECT_EQ(requests.size(), 1u);
}

TEST_F(LoadedApp, ALinkGroupFollowsOntoAnotherExchangesListing) {
  loaded(kBinanceFutures, adapter({symbol("BTCUSDT", "BTC", "USDT"), symbol("SOLUSDT", "SOL", "USDT")}));
  // OKX spot lists BTC only against USDC: the dollar-quote fallback finds it.
  loaded(kOkxSpot, adapter({symbol("BTC-USDC", "BTC", "USDC"), symbol("ETH-USDC", "ETH", "USDC")}));
  (void)run(app, ExchangeLoaded{});
  ASSERT_TRUE(live(0));
  ASSERT_TRUE(live(1));
  EXPECT_EQ(live(1)->symbol.symbol, "ETH-USDC");

  // The first pane is put on BTCUSDT again: it is already there, and the group follows.
  (void)run(app, Panes{main_tabs(app).active,
                       pane_grid::Pane{0, pm::SelectedMarket{symbol("BTCUSDT", "BTC", "USDT"),
                                                            kBinanceFutures, std::nullopt,
                                                            pm::MarketTarget::OrderBook}}});
  EXPECT_EQ(live(1)->symbol.symbol, "BTC-USDC");
  EXPECT_EQ(std::get<tree::OrderBookFull>(std::get<tree::OrderBookContent>(grid().panes.at(1).content).pane)
                .pane.symbol_pair.quote,
            "USDC");

  // A symbol OKX does not list turns its pane into the empty-linked form, streams released.
  (void)run(app, Panes{main_tabs(app).active,
                       pane_grid::Pane{0, pm::SelectedMarket{symbol("SOLUSDT", "SOL", "USDT"),
                                                            kBinanceFutures, std::nullopt,
                                                            pm::MarketTarget::OrderBook}}});
  EXPECT_EQ(live(0)->symbol.symbol, "SOLUSDT");
  EXPECT_FALSE(live(1));
  const auto& book = std::get<tree::OrderBookContent>(grid().panes.at(1).content);
  ASSERT_TRUE(std::holds_alternative<tree::OrderBookEmptyLinked>(book.pane));
  EXPECT_EQ(std::get<tree::OrderBookEmptyLinked>(book.pane).pane.symbol.base, "SOL");
}

TEST_F(LoadedApp, SymbolRefreshOfAnExchangeThatIsNotLoaded) {
  (void)run(app, RefreshExchangeSymbols{ExchangeName::Gate});
  ASSERT_EQ(app.toasts.size(), 1u);
  EXPECT_EQ(app.toasts[0].title, "Gate");
  EXPECT_EQ(app.toasts[0].body, "Биржа не подключена");
  // A fetched list for a loaded exchange replaces the adapter's and is counted.
  loaded(kBinanceFutures, adapter({}));
  (void)run(app, ExchangeLoaded{});
  (void)run(app, ExchangeSymbolsRefreshed{kBinanceFutures, std::vector<Symbol>{symbol("BTCUSDT", "BTC", "USDT")}});
  EXPECT_EQ(app.adapters.at(kBinanceFutures)->symbols().size(), 1u);
  EXPECT_EQ(app.toasts.back().body, "Обновлено тикеров: 1");
}

}  // namespace
}  // namespace vantrell::gui::app
