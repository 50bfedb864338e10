#include <gtest/gtest.h>

#include "src/gui/panes/kinds/deviation_capture.h"
#include "src/gui/panes/kinds/screener.h"
#include "src/gui/panes/kinds/screener_rows.h"
#include "src/gui/panes/kinds/watchlist.h"
#include "src/gui/panes/stored.h"

namespace vantrell::gui::panes {
namespace {

Decimal d(std::string_view s) {
  return Decimal::parse_or_panic(s);
}

TEST(ScreenerTableFrame, ColumnsTitlesAndRowCap) {
  EXPECT_EQ(screener_columns(ScreenerMode::Rude).size(), 8u);
  EXPECT_EQ(screener_columns(ScreenerMode::Density).size(), 16u);
  EXPECT_EQ(screener_columns(ScreenerMode::Prints).size(), 6u);
  // Columns without a sort key never carry a mark.
  for (auto [mode, key] : {std::pair{ScreenerMode::Rude, 1},
                           {ScreenerMode::Rude, 4},
                           {ScreenerMode::Prints, 2},
                           {ScreenerMode::Density, 15}}) {
    const ScreenerColumn* c = screener_column(mode, static_cast<std::uint8_t>(key));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sort_key, std::nullopt);
  }
  const ScreenerColumn& exchange = *screener_column(ScreenerMode::Rude, 3);
  EXPECT_EQ(screener_header_title(exchange, Language::English, 5, SortOrder::Descending),
            "Exchange ↓");
  EXPECT_EQ(screener_header_title(exchange, Language::Russian, 5, SortOrder::Ascending), "Биржа ↑");
  EXPECT_EQ(screener_header_title(exchange, Language::English, 0, SortOrder::Ascending),
            "Exchange");
  EXPECT_EQ(column_width(exchange, {}), 360);
  EXPECT_EQ(column_width(exchange, {{3, 200.0f}}), 200);
  EXPECT_EQ(shown_screener_rows(600), 500u);
  EXPECT_EQ(shown_screener_rows(12), 12u);
  EXPECT_EQ(screener_column(ScreenerMode::Prints, 6), nullptr);
}

TEST(ScreenerRowCells, Texts) {
  EXPECT_EQ(normalized_symbol_key("btc-usdt"), "BTCUSDT");
  EXPECT_EQ(normalized_symbol_key("1000pepe_USDT"), "1000PEPEUSDT");
  const DateTime ts = *parse_rfc3339("2024-03-01T22:59:30Z");
  EXPECT_EQ(signal_time_text(ts, 3 * 3600), "01:59:30");
  EXPECT_EQ(signal_time_text(ts, 0), "22:59:30");
  const std::vector<ActivityTag> tags{ActivityTag::Yorsh, ActivityTag::HasFutures};
  EXPECT_EQ(activity_tags_text(tags), "yorsh,has-futures");
  EXPECT_EQ(activity_tags_text({}), "");
  EXPECT_EQ(distance_text(d("0")), "0.00%");
  EXPECT_EQ(distance_text(d("1.5")), "+1.50%");
  EXPECT_EQ(distance_text(d("-1.5")), "-1.50%");
  EXPECT_EQ(eaten_text(d("12.34")), "12.3%");
  EXPECT_EQ(spread_text(d("0.5")), "0.50%");
  EXPECT_EQ(usd_compact_text(d("0")), "$");
  EXPECT_EQ(usd_compact_text(d("25000")), "$25K");
  EXPECT_EQ(prints_count_text(3, 12), "3×12");
  EXPECT_EQ(density_event_name(DensityEvent::Reappeared), "reappeared");
  EXPECT_EQ(density_status_name(DensityStatus::Dead), "dead");
  EXPECT_EQ(book_side_name(core::screener::records::Side::Ask), "ask");
}

TEST(WatchlistBody, ColumnsHeadersAndCells) {
  EXPECT_EQ(visible_watch_columns({false, false, false}),
            (std::vector<WatchColumn>{WatchColumn::Symbol}));
  EXPECT_EQ(visible_watch_columns({true, false, true}).size(), 3u);
  EXPECT_EQ(watch_column_width(WatchColumn::Volume24h, std::map<WatchColumn, float>{}), 110);
  const WatchSort by_change{WatchSortDirection::Descending, WatchSortKey::Change24h};
  EXPECT_EQ(watch_header_title(WatchColumn::Change24h, Language::English, by_change), "24h % ↓");
  EXPECT_EQ(watch_header_title(WatchColumn::Price, Language::Russian, by_change), "Цена");
  EXPECT_EQ(watch_header_title(WatchColumn::Change24h, Language::English,
                               WatchSort{WatchSortDirection::None, WatchSortKey::Change24h}),
            "24h %");
  EXPECT_EQ(watch_header_title(WatchColumn::Symbol, Language::Russian, by_change), "Тикер");

  const std::set<std::string> favorites{"BTCUSDT"};
  WatchRowCells c = watch_row_cells("BTCUSDT", Stats24h{d("65000.50"), d("-1.234"), d("2500000")},
                                    favorites, false);
  EXPECT_EQ(c.star, "★");
  EXPECT_EQ(c.price, "65000.5");
  EXPECT_EQ(c.change, "-1.23%");
  EXPECT_EQ(c.change_color, CellColor::Short);
  EXPECT_EQ(c.volume, "2.5M");
  c = watch_row_cells("ETHUSDT", Stats24h{d("1"), d("0"), d("0")}, favorites, false);
  EXPECT_EQ(c.star, "☆");
  EXPECT_EQ(c.change, "+0.00%");
  EXPECT_EQ(c.change_color, CellColor::Long);
  EXPECT_EQ(c.volume, "");
  c = watch_row_cells("ETHUSDT", Stats24h{d("1"), d("-0.001"), d("0")}, favorites, false);
  EXPECT_EQ(c.change, "+0.00%");
  c = watch_row_cells("XRPUSDT", std::nullopt, favorites, false);
  EXPECT_EQ(c.price, "—");
  EXPECT_EQ(c.change, "—");
  EXPECT_EQ(c.volume, "—");
  EXPECT_EQ(c.change_color, CellColor::Muted);

  EXPECT_EQ(load_more_label(Language::English, 250, 100), "Load more (+100 / 150)");
  EXPECT_EQ(load_more_label(Language::Russian, 250, 200), "Показать ещё (+50 / 50)");
  EXPECT_EQ(load_more_label(Language::English, 100, 100), std::nullopt);
}

// The body lists, in the given order, only the rows whose symbol passes the search text,
// the quote asset and the favourites switch; a row that is not trading never shows.
TEST(WatchlistBody, ListsTheRowsThatPassTheSymbolFilter) {
  const auto row = [](std::string symbol, std::string quote, bool trading = true) {
    WatchlistRow r;
    r.symbol.symbol = std::move(symbol);
    r.symbol.pair = {"X", std::move(quote)};
    r.symbol.trading = trading;
    return r;
  };
  WatchlistContent w;
  w.rows = {row("WBTCUSDT", "USDT"), row("ETHUSDT", "USDT"), row("BTC-USDT", "USDT.P"),
            row("btcusdc", "USDC"), row("BTCEUR", "EUR", false)};
  w.state.favorites = {"ETHUSDT", "btcusdc"};
  const auto shown = [&] {
    std::vector<std::string> out;
    for (const WatchlistRow* r : watch_filtered_rows(w)) out.push_back(r->symbol.symbol);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(shown(), (V{"WBTCUSDT", "ETHUSDT", "BTC-USDT", "btcusdc"}));
  w.search_text = " \tBtc\n";
  EXPECT_EQ(shown(), (V{"WBTCUSDT", "BTC-USDT", "btcusdc"}));
  w.state.filter.quote_asset = "usdt";
  EXPECT_EQ(shown(), (V{"WBTCUSDT"}));
  w.search_text.clear();
  w.state.filter.favorites_only = true;
  EXPECT_EQ(shown(), (V{"ETHUSDT"}));
  w.state.favorites = {"ethusdt"};  // exact text only
  EXPECT_TRUE(shown().empty());
}

TEST(OrderBlockForm, ButtonEnablingAndInvalidMarks) {
  const ValueTest ok = [](const ValueText&) { return true; };
  OrderBlockState s;
  s.distance = std::string("0.5");
  s.buy_side = true;
  OrderBlockForm f = order_block_form(s, Language::English, ok, ok);
  EXPECT_TRUE(f.button_enabled);
  EXPECT_EQ(f.button_text, "Start");
  EXPECT_EQ(f.button_kind, ButtonKind::Primary);
  EXPECT_FALSE(f.threshold_invalid);  // an empty threshold is fine

  s.buy_side = false;
  EXPECT_FALSE(order_block_form(s, Language::English, ok, ok).button_enabled);
  s.sell_side = true;

  s.distance = std::pair<std::string, std::string>("2", "1");
  f = order_block_form(s, Language::English, ok, ok);
  EXPECT_TRUE(f.distance_invalid);
  EXPECT_FALSE(f.button_enabled);
  s.distance = std::pair<std::string, std::string>("1", "2");
  EXPECT_TRUE(order_block_form(s, Language::English, ok, ok).button_enabled);
  s.distance = std::string();
  f = order_block_form(s, Language::English, ok, ok);
  EXPECT_FALSE(f.distance_invalid);  // empty is not marked
  EXPECT_FALSE(f.button_enabled);    // but does not start
  s.distance = std::string("1");

  s.threshold = "-1";
  f = order_block_form(s, Language::English, ok, ok);
  EXPECT_TRUE(f.threshold_invalid);
  EXPECT_FALSE(f.button_enabled);
  s.threshold = "abc";
  EXPECT_TRUE(order_block_form(s, Language::English, ok, ok).threshold_invalid);
  s.threshold = "0";

  // The stand-in sync and volume test: positive values, a pair in order.
  EXPECT_TRUE(positive_value_ok(ValueText{std::string("30")}));
  EXPECT_FALSE(positive_value_ok(ValueText{std::string("0")}));
  EXPECT_FALSE(positive_value_ok(ValueText{std::string("")}));
  EXPECT_TRUE(positive_value_ok(ValueText{std::pair<std::string, std::string>("1", "2")}));
  EXPECT_FALSE(positive_value_ok(ValueText{std::pair<std::string, std::string>("2", "1")}));
  EXPECT_FALSE(positive_value_ok(ValueText{std::pair<std::string, std::string>("1", "x")}));

  const ValueTest bad = [](const ValueText&) { return false; };
  f = order_block_form(s, Language::English, bad, ok);
  EXPECT_TRUE(f.sync_invalid);
  EXPECT_FALSE(f.button_enabled);

  s.job_running = true;
  s.unit_is_coin = false;
  s.quote = "USDT";
  f = order_block_form(s, Language::Russian, ok, ok);
  EXPECT_EQ(f.button_text, "Стоп");
  EXPECT_EQ(f.button_kind, ButtonKind::Danger);
  EXPECT_FALSE(f.inputs_editable);
  EXPECT_TRUE(f.button_enabled);
  EXPECT_EQ(f.unit, "USDT");
  EXPECT_EQ(f.distance_label, "Отступ:");
  EXPECT_EQ(f.sync_label, "Синхр.:");
}

TEST(WatchlistBody, ReadsTheStoredState) {
  core::storage::layout::panes::WatchlistPane pane;
  // A pane without a sort shows no arrow; every column is on by default.
  EXPECT_EQ(watch_sort_of(pane).direction, WatchSortDirection::None);
  EXPECT_EQ(visible_watch_columns(watch_columns_of(pane)).size(), 4u);
  pane.sort =
      core::storage::layout::panes::WatchlistSort{core::storage::layout::panes::WatchlistSortColumn::Volume, false};
  pane.columns.price = false;
  pane.column_widths.volume = 240;
  const WatchSort sort = watch_sort_of(pane);
  EXPECT_EQ(sort.key, WatchSortKey::Volume24h);
  EXPECT_EQ(sort.direction, WatchSortDirection::Ascending);
  EXPECT_EQ(watch_header_title(WatchColumn::Volume24h, Language::English, sort), "24h Vol $ ↑");
  EXPECT_EQ(watch_header_title(WatchColumn::Change24h, Language::English, sort), "24h %");
  EXPECT_EQ(visible_watch_columns(watch_columns_of(pane)),
            (std::vector<WatchColumn>{WatchColumn::Symbol, WatchColumn::Change24h,
                                      WatchColumn::Volume24h}));
  EXPECT_EQ(watch_column_width(WatchColumn::Volume24h, pane), 240);
  EXPECT_EQ(watch_column_width(WatchColumn::Symbol, pane), 130);
  for (WatchSortKey key : {WatchSortKey::Change24h, WatchSortKey::Volume24h, WatchSortKey::Price}) {
    pane.sort->column = watch_sort_column(key);
    EXPECT_EQ(watch_sort_of(pane).key, key);
  }
}

TEST(ScreenerTableFrame, ReadsTheStoredState) {
  using core::storage::layout::screener::ScreenerMode;
  core::storage::layout::screener::ScreenerPane pane;
  pane.mode = ScreenerMode::Rude;
  EXPECT_EQ(screener_mode_of(pane), panes::ScreenerMode::Rude);
  // Default brash columns: time, symbol (always) and exchange, in stored order.
  EXPECT_EQ(visible_screener_columns(pane, panes::ScreenerMode::Rude),
            (std::vector<std::uint8_t>{0, 2, 3}));
  // The stored order decides the order; a column it leaves out follows in key order.
  pane.column_order = {core::records::ColumnId::Exchange, core::records::ColumnId::Symbol};
  pane.columns.pnl = true;
  EXPECT_EQ(visible_screener_columns(pane, panes::ScreenerMode::Rude),
            (std::vector<std::uint8_t>{3, 2, 0, 7}));
  pane.column_widths.exchange = 200;
  EXPECT_EQ(screener_column_width(pane, panes::ScreenerMode::Rude, 3), 200);
  EXPECT_EQ(screener_column_width(pane, panes::ScreenerMode::Rude, 2), 130);
  pane.sort = {core::storage::layout::screener::SortColumn::Spread, false};
  const ScreenerSortState rude = screener_sort_of(pane, panes::ScreenerMode::Rude);
  EXPECT_EQ(rude.key, 4);
  EXPECT_EQ(rude.order, SortOrder::Ascending);
  EXPECT_EQ(screener_header_title(*screener_column(panes::ScreenerMode::Rude, 5), Language::English,
                                  rude.key, rude.order),
            "Spread ↑");

  // Density: an empty stored order lists every column in key order; the defaults show time,
  // exchange, symbol and distance.
  pane.density.column_order.clear();
  EXPECT_EQ(visible_screener_columns(pane, panes::ScreenerMode::Density),
            (std::vector<std::uint8_t>{0, 1, 2, 9}));
  pane.density.column_widths.touch_count = 99;
  EXPECT_EQ(screener_column_width(pane, panes::ScreenerMode::Density, 12), 99);
  pane.density.sort = {core::storage::layout::screener::DensitySortColumn::TouchCount, true};
  EXPECT_EQ(screener_sort_of(pane, panes::ScreenerMode::Density).key, 7);
  // Prints: the batches-by-prints column never shows, whatever its flag.
  EXPECT_EQ(visible_screener_columns(pane, panes::ScreenerMode::Prints),
            (std::vector<std::uint8_t>{0, 1, 2}));
  pane.prints_columns.prints = true;
  pane.prints_columns.volume = true;
  pane.prints_column_widths.volume = 64;
  EXPECT_EQ(visible_screener_columns(pane, panes::ScreenerMode::Prints),
            (std::vector<std::uint8_t>{0, 1, 2, 4}));
  EXPECT_EQ(screener_column_width(pane, panes::ScreenerMode::Prints, 4), 64);
}

TEST(StoredPanes, OpenWithWhatTheirStateNames) {
  namespace tree = core::storage::layout::tree;
  using core::market::Exchange;
  using core::market::ExchangeName;
  using core::market::MarketType;

  PaneRecord empty = pane_record_from_stored(tree::Pane{});
  EXPECT_EQ(kind_of(empty.content), PaneKind::Empty);

  tree::OrderBookEmptyLinkedPane linked_book;
  linked_book.exchange = Exchange{ExchangeName::Bybit, MarketType::Futures};
  linked_book.symbol = {"ETH", "USDT"};
  PaneRecord book = pane_record_from_stored(
      tree::Pane{tree::OrderBookContent{tree::OrderBookEmptyLinked{linked_book}}, "3"});
  ASSERT_EQ(kind_of(book.content), PaneKind::OrderBook);
  const auto& b = std::get<OrderBookContent>(book.content);
  EXPECT_EQ(b.exchange, ExchangeName::Bybit);
  EXPECT_EQ(b.symbol, (SymbolPair{"ETH", "USDT"}));
  EXPECT_EQ(b.instrument, InstrumentState::Loading);
  EXPECT_EQ(book.link, "3");

  core::storage::layout::panes::WatchlistPane watch;
  watch.exchange = Exchange{ExchangeName::Binance, MarketType::Spot};
  watch.favorites = {"BTCUSDT"};
  PaneRecord w = pane_record_from_stored(tree::Pane{tree::WatchlistContent{watch}});
  ASSERT_EQ(kind_of(w.content), PaneKind::Watchlist);
  EXPECT_EQ(std::get<WatchlistContent>(w.content).state, watch);
  EXPECT_EQ(std::get<WatchlistContent>(w.content).row_limit, kWatchLoadStep);

  core::storage::layout::screener::ScreenerPane screener;
  screener.mode = core::storage::layout::screener::ScreenerMode::Prints;
  PaneRecord sc = pane_record_from_stored(tree::Pane{tree::ScreenerContent{screener}});
  ASSERT_EQ(kind_of(sc.content), PaneKind::Screener);
  EXPECT_EQ(std::get<ScreenerContent>(sc.content).state, screener);

  EXPECT_EQ(kind_of(pane_record_from_stored(tree::Pane{tree::FinResContent{}}).content),
            PaneKind::FinRes);
  EXPECT_EQ(kind_of(pane_record_from_stored(tree::Pane{tree::AnalysisContent{}}).content),
            PaneKind::Analysis);
}

namespace kinds = core::screener::records::signal_kind;

Signal signal_of(std::string id, std::string symbol, core::screener::records::SignalKind kind) {
  Signal out;
  out.id = std::move(id);
  out.source = "ws";
  out.ts = *parse_rfc3339("2024-03-01T22:59:30Z");
  out.symbol = std::move(symbol);
  out.exchanges_spot = {"binance"};
  out.exchanges_futures = {"binance", "okx"};
  out.kind = std::move(kind);
  return out;
}

kinds::Density density_of(std::string exchange) {
  kinds::Density out;
  out.exchange = std::move(exchange);
  out.market = core::screener::records::Market::Futures;
  out.side = core::records::Side::Ask;
  out.price = d("1.50");
  out.initial_notional_usd = d("250000");
  out.current_notional_usd = d("0");
  out.eaten_pct = d("12.34");
  out.distance_pct = d("0");
  out.lifetime_secs = 3660;
  out.touch_count = 3;
  return out;
}

std::vector<std::string> texts(const ScreenerRowView& row) {
  std::vector<std::string> out;
  for (const auto& c : row.cells) out.push_back(c.text);
  return out;
}

TEST(ScreenerRows, CellsByModeAndKind) {
  using core::storage::layout::screener::ScreenerPane;
  ScreenerPane pane;
  pane.columns = {true, true, true, true, true, true, true};
  const auto rude = visible_screener_columns(pane, ScreenerMode::Rude);
  ASSERT_EQ(rude.size(), 8u);
  kinds::Activity activity;
  activity.tags = {core::records::ActivityTag::Yorsh, core::records::ActivityTag::UniqueTicker};
  activity.spread_pct = d("1.5");
  activity.volume_per_min_usd = d("25000");
  activity.theoretical_pnl_per_min_usd = d("0");
  auto row = screener_row(pane, ScreenerMode::Rude, rude, signal_of("a", "BTCUSDT", activity),
                          3 * 3600, std::nullopt);
  ASSERT_TRUE(row);
  EXPECT_EQ(texts(*row), (std::vector<std::string>{"01:59:30", "ws", "BTCUSDT", "Binance·SF  Okx·F",
                                                   "yorsh,unique", "1.50%", "$25K", "$"}));
  EXPECT_EQ(row->hover_alpha, 0.4f);
  // Another kind in the brash table: "?" for the tags, the measures empty.
  row = screener_row(pane, ScreenerMode::Rude, rude, signal_of("b", "X", density_of("okx")), 0,
                     std::nullopt);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->cells[4].text, "?");
  EXPECT_EQ(row->cells[5].text, "");
  EXPECT_EQ(row->cells[7].text, "");
  // An empty tag list is an empty cell.
  activity.tags.clear();
  row =
      screener_row(pane, ScreenerMode::Rude, rude, signal_of("c", "X", activity), 0, std::nullopt);
  EXPECT_EQ(row->cells[4].text, "");

  // Density mode draws only density events.
  pane.density.columns.price = pane.density.columns.current_notional = true;
  pane.density.columns.avg_notional = pane.density.columns.trade_qty = true;
  pane.density.columns.lifetime = pane.density.columns.status = true;
  const auto dens = visible_screener_columns(pane, ScreenerMode::Density);
  EXPECT_FALSE(screener_row(pane, ScreenerMode::Density, dens, signal_of("d", "X", activity), 0,
                            std::nullopt));
  kinds::Density live = density_of("Binance_futures");
  row = screener_row(pane, ScreenerMode::Density, dens, signal_of("e", "ETHUSDT", live), 0,
                     std::nullopt);
  ASSERT_TRUE(row);
  EXPECT_EQ(texts(*row), (std::vector<std::string>{"22:59:30", "Binance", "ETHUSDT", "1.50", "$",
                                                   "—", "0.00%", "1h01m", "alive", ""}));
  EXPECT_EQ(row->cells[1].badge, "F");
  EXPECT_EQ(row->cells[2].tone, RowTone::Primary);
  EXPECT_EQ(row->cells[8].tone, RowTone::Success);
  EXPECT_EQ(row->hover_alpha, 1.0f);
  EXPECT_EQ(
      row->select,
      (ScreenerMessage{screener_message::SelectSignal{"e", "ETHUSDT", {}, {"Binance_futures"}}}));
  EXPECT_EQ(row->right_press, (ScreenerMessage{screener_message::DensityRightPress{
                                  "ETHUSDT", core::screener::records::Market::Futures}}));
  // A dead density is muted throughout.
  live.status = core::records::DensityStatus::Dead;
  row = screener_row(pane, ScreenerMode::Density, dens, signal_of("f", "ETHUSDT", live), 0,
                     std::nullopt);
  for (const auto& cell : row->cells) {
    if (!cell.text.empty() && cell.key != 1) {
      EXPECT_EQ(cell.tone, RowTone::Muted) << cell.text;
    }
  }
}

TEST(ScreenerRows, FavouritesBlacklistsAndSelection) {
  using core::storage::layout::screener::ScreenerPane;
  ScreenerPane pane;
  pane.brash_favorites = {"BTCUSDT"};
  pane.brash_blacklist = {"ETHUSDT"};
  pane.brash_hide_usdt = true;
  const auto rude = visible_screener_columns(pane, ScreenerMode::Rude);
  auto row = screener_row(pane, ScreenerMode::Rude, rude,
                          signal_of("s1", "btc-usdt", kinds::Unknown{}), 0, std::string("s1"));
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->favorite);
  EXPECT_FALSE(row->blacklisted);
  EXPECT_TRUE(row->selected);
  EXPECT_EQ(row->star, (ScreenerMessage{screener_message::ToggleFavorite{"btc-usdt"}}));
  row = screener_row(pane, ScreenerMode::Rude, rude, signal_of("s2", "ETHUSDT", kinds::Unknown{}),
                     0, std::string("s1"));
  EXPECT_TRUE(row->blacklisted);
  EXPECT_FALSE(row->selected);
  EXPECT_EQ(row->cells[1].text, "ETH");  // hide-USDT
  EXPECT_EQ(screener_symbol_text("USDT", true), "USDT");

  // Prints and density keys need an exchange the text names.
  kinds::IdenticalPrints prints;
  prints.exchange = "bybit";
  prints.market = core::screener::records::Market::Futures;
  prints.side = "sell";
  pane.prints_favorites = {
      {"XRPUSDT", core::market::ExchangeName::Bybit, core::screener::records::Market::Futures}};
  const auto pr = visible_screener_columns(pane, ScreenerMode::Prints);
  row = screener_row(pane, ScreenerMode::Prints, pr, signal_of("p", "xrp_usdt", prints), 0,
                     std::nullopt);
  EXPECT_TRUE(row->favorite);
  prints.exchange = "nowhere";
  row = screener_row(pane, ScreenerMode::Prints, pr, signal_of("p", "xrp_usdt", prints), 0,
                     std::nullopt);
  EXPECT_FALSE(row->favorite);
  EXPECT_EQ(row->star, (ScreenerMessage{screener_message::TogglePrintsFavorite{
                           "xrp_usdt", "nowhere", core::screener::records::Market::Futures}}));

  kinds::Density dens = density_of("OKX");
  pane.density.filters.favorite_instruments = {{"SOLUSDT", core::market::ExchangeName::Okx,
                                                core::screener::records::Market::Futures,
                                                d("1.5")}};
  pane.density.filters.blacklist = {
      {"SOLUSDT", core::market::ExchangeName::Okx, core::screener::records::Market::Futures}};
  row = screener_row(pane, ScreenerMode::Density,
                     visible_screener_columns(pane, ScreenerMode::Density),
                     signal_of("q", "SOLUSDT", dens), 0, std::nullopt);
  EXPECT_TRUE(row->favorite);  // 1.50 is the favourite's 1.5
  EXPECT_TRUE(row->blacklisted);
}

TEST(ScreenerRows, ExchangeCellEntries) {
  using core::market::ExchangeName;
  Signal s;
  s.exchanges_spot = {"zeta", "hyperliquid", "BINANCE", "alpha"};
  s.exchanges_futures = {"xpbee", "okx_futures", "binance", "Alor", "zeta"};
  const auto entries = signal_exchanges(s);
  std::vector<std::string> shown;
  for (const auto& e : entries) shown.push_back(signal_exchange_text(e));
  // Centralised by rank, decentralised, XPBee, Alor, then unknown names in name order.
  EXPECT_EQ(shown, (std::vector<std::string>{"Binance·SF", "Okx·F", "Hyperliquid·S", "Xpbee·F",
                                             "Alor·F", "alpha·S", "zeta·SF"}));
  EXPECT_EQ(entries[0].text, "BINANCE");  // the first spelling met
  EXPECT_EQ(entries[1].known, ExchangeName::Okx);
  EXPECT_EQ(entries[6].known, std::nullopt);
}

TEST(ScreenerRows, DurationsAndExchangeTexts) {
  EXPECT_EQ(duration_text(59), "59s");
  EXPECT_EQ(duration_text(61), "1m01s");
  EXPECT_EQ(duration_text(3660), "1h01m");
  EXPECT_EQ(duration_text(90000), "1d01h");
  EXPECT_EQ(exchange_from_text("binance"), core::market::ExchangeName::Binance);
  EXPECT_EQ(exchange_from_text("BYBIT_spot"), core::market::ExchangeName::Bybit);
  EXPECT_EQ(exchange_from_text("okx_futures"), core::market::ExchangeName::Okx);
  EXPECT_EQ(exchange_from_text("binance_perp"), std::nullopt);
  EXPECT_EQ(exchange_from_text(""), std::nullopt);
}

}  // namespace
}  // namespace vantrell::gui::panes
