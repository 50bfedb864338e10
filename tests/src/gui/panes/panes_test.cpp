#include <gtest/gtest.h>

#include "src/gui/panes/content.h"
#include "src/gui/panes/helpers.h"
#include "src/gui/panes/link_picker.h"
#include "src/storage/theme/styles.h"

namespace vantrell::gui::panes {
namespace {

using storage::theme::StyleKey;

PaneRecord book(std::optional<std::string> link, std::string base, std::string quote = "USDT",
                ExchangeName exchange = ExchangeName::Binance) {
  OrderBookContent c;
  c.symbol = SymbolPair{std::move(base), std::move(quote)};
  c.exchange = exchange;
  return PaneRecord{c, std::move(link)};
}

PaneRecord chart(std::optional<std::string> link, ExchangeName exchange) {
  ChartContent c;
  c.exchange = exchange;
  c.symbol = {"ETH", "USDT"};
  return PaneRecord{c, std::move(link)};
}

TEST(PaneContentDispatch, SharedStates) {
  struct Case {
    const char* name;
    PaneContent content;
    ContentState want;
  };
  OrderBookContent ob;
  ChartContent ch;
  std::vector<Case> cases{{"empty pane", EmptyContent{}, ContentState::Chooser},
                          {"order book loading", ob, ContentState::Loading}};
  ob.instrument = InstrumentState::NotFound;
  cases.push_back({"order book not found", ob, ContentState::NotFound});
  ob.instrument = InstrumentState::Loaded;
  cases.push_back({"book not there yet", ob, ContentState::Loading});
  ob.not_offered_on_spot = true;
  cases.push_back({"no book on spot", ob, ContentState::NotOnSpot});
  ob.book_present = true;
  cases.push_back({"book shown", ob, ContentState::Body});
  ch.instrument = InstrumentState::Loaded;
  ch.candles_present = true;
  ch.secondary_set = true;
  cases.push_back({"secondary candles missing", ch, ContentState::SpreadLoading});
  ch.secondary_candles_present = true;
  cases.push_back({"chart shown", ch, ContentState::Body});
  ch.spread_request_pending = true;
  cases.push_back({"spread request pending", ch, ContentState::SpreadLoading});
  ch = ChartContent{};
  ch.instrument = InstrumentState::Loaded;
  ch.not_offered_on_spot = true;
  cases.push_back({"no candles on spot", ch, ContentState::NotOnSpot});
  cases.push_back({"watchlist", WatchlistContent{}, ContentState::Body});
  for (const Case& c : cases) EXPECT_EQ(content_state(c.content), c.want) << c.name;

  EXPECT_EQ(not_on_spot_text(PaneKind::OrderBook, Language::Russian),
            "Биржа не предоставляет данные стакана на споте");
  EXPECT_EQ(not_on_spot_text(PaneKind::Chart, Language::English),
            "The exchange does not provide chart data on spot");
}

TEST(PaneContentDispatch, ChooserOffersFiveKindsInThreeRows) {
  const auto rows = chooser_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<PaneKind>{PaneKind::OrderBook, PaneKind::Chart}));
  EXPECT_EQ(rows[1], (std::vector<PaneKind>{PaneKind::Screener, PaneKind::Watchlist}));
  EXPECT_EQ(rows[2], (std::vector<PaneKind>{PaneKind::FinRes}));
  const std::vector<std::pair<std::string_view, std::string_view>> titles{
      {pane_kind_title(PaneKind::OrderBook, Language::English), "Order Book"},
      {pane_kind_title(PaneKind::OrderBook, Language::Russian), "Стакан"},
      {pane_kind_title(PaneKind::Chart, Language::Russian), "График"},
      {pane_kind_title(PaneKind::Watchlist, Language::Russian), "Вотчлист"},
      {pane_kind_title(PaneKind::RecurringOrders, Language::English), "Auto Orders"},
      {pane_kind_title(PaneKind::DeviationCapture, Language::Russian), "Блок ордеров"},
      {pane_kind_title(PaneKind::FinRes, Language::Russian), "Финрез"},
  };
  for (const auto& [got, want] : titles) EXPECT_EQ(got, want);
}

TEST(LinkGroupPicker, EntriesAndLabelWidths) {
  const PaneRecord watch_in_2{WatchlistContent{}, std::string("2")};
  const PaneRecord book_in_1 = book("1", "BTC");
  const PaneRecord later_in_1 = book("1", "SOL");
  const PaneRecord unlinked = book(std::nullopt, "XRP");
  const PaneList all{&book_in_1, &watch_in_2, &later_in_1, &unlinked};
  LinksSettings links{.count = 3, .show_linked = true, .show_linked_quote = true};

  // An unlinked pane: no "clear"; group 1 shows the later pane's instrument; group 2 (a
  // watchlist only) shows none.
  LinkPicker p = link_picker(unlinked, all, links);
  ASSERT_EQ(p.entries.size(), 3u);
  EXPECT_EQ(p.entries[0].label, "1");
  EXPECT_EQ(p.entries[0].link, std::optional<std::string>("1"));
  EXPECT_EQ(p.entries[0].instrument_text, std::optional<std::string>("SOL/USDT"));
  EXPECT_EQ(p.entries[1].instrument, std::nullopt);
  EXPECT_EQ(p.label_width, 30.0f);

  // A linked pane (to a group outside 1..count) gets "clear" first; its group is not listed.
  PaneRecord outside = book("42", "ADA");
  p = link_picker(outside, all, links);
  ASSERT_EQ(p.entries.size(), 4u);
  EXPECT_EQ(p.entries[0].label, "clear");
  EXPECT_EQ(p.entries[0].link, std::nullopt);

  links.show_linked_quote = false;
  EXPECT_EQ(link_picker(unlinked, all, links).entries[0].instrument_text,
            std::optional<std::string>("SOL"));
  // show_linked off: 50 wide, an empty text beside instruments.
  links.show_linked = false;
  p = link_picker(unlinked, all, links);
  EXPECT_EQ(p.label_width, 50.0f);
  EXPECT_EQ(p.entries[0].instrument_text, std::optional<std::string>(""));
  // No group with an instrument: 50 wide even with show_linked on.
  links.show_linked = true;
  EXPECT_EQ(link_picker(unlinked, PaneList{&watch_in_2}, links).label_width, 50.0f);
  // count 0 and unlinked: nothing.
  EXPECT_TRUE(link_picker(unlinked, all, LinksSettings{.count = 0}).entries.empty());
}

TEST(LinkGroupPicker, FrameBorderRule) {
  const auto theme = storage::theme::derive_styles(storage::theme::Palette{});
  PaneRecord pane = book(std::nullopt, "BTC");
  EXPECT_EQ(pane_frame_style(pane, theme).border.width, 0);
  EXPECT_EQ(pane_frame_style(pane, theme).border.radius, 5);
  EXPECT_EQ(pane_frame_style(pane, theme).background, theme[StyleKey::PaneBackground]);
  pane.focused = true;
  EXPECT_EQ(pane_frame_style(pane, theme).border,
            (widget::Border{theme[StyleKey::PaneShadow], 2, 5}));
  RecurringOrdersContent auto_orders;
  auto_orders.loaded = true;
  auto_orders.job_side = Side::Sell;
  pane.content = auto_orders;
  EXPECT_EQ(pane_frame_style(pane, theme).border, (widget::Border{theme.palette.short_, 5, 5}));
  auto_orders.loaded = false;  // the placeholder form: the focus rule applies
  pane.content = auto_orders;
  EXPECT_EQ(pane_frame_style(pane, theme).border.width, 2);
}

TEST(TradingPaneHelpers, LinkedExchangesFollowConnections) {
  const std::vector<ConnectionRef> connections{
      {ExchangeName::Bybit, "k1"}, {ExchangeName::Binance, "k2"}, {ExchangeName::Bybit, "k3"}};
  const PaneRecord a = chart("7", ExchangeName::Binance);
  const PaneRecord b = chart("7", ExchangeName::Bybit);
  const PaneRecord c = book("7", "BTC", "USDT", ExchangeName::Okx);
  const PaneRecord d = chart("7", ExchangeName::Binance);
  const PaneRecord other{WatchlistContent{}, std::string("7")};
  const PaneList all{&a, &b, &other, &c, &d};
  EXPECT_EQ(
      linked_exchanges(all, a, connections),
      (std::vector<ExchangeName>{ExchangeName::Bybit, ExchangeName::Binance, ExchangeName::Okx}));
  EXPECT_TRUE(linked_exchanges(all, book(std::nullopt, "X"), connections).empty());
  const PaneRecord alone = chart("9", ExchangeName::Gate);
  EXPECT_EQ(linked_exchanges(PaneList{&alone}, alone, connections),
            (std::vector<ExchangeName>{ExchangeName::Gate}));

  struct Account {
    ExchangeName exchange;
    std::string key;
    int tag;
  };
  std::vector<Account> records{{ExchangeName::Okx, "x", 1},      {ExchangeName::Bybit, "k3", 2},
                               {ExchangeName::Binance, "k2", 3}, {ExchangeName::Gate, "g", 4},
                               {ExchangeName::Bybit, "k1", 5},   {ExchangeName::Bybit, "k3", 6}};
  order_by_connection(
      records, connections, [](const Account& r) { return r.exchange; },
      [](const Account& r) { return r.key; });
  std::vector<int> tags;
  for (const Account& r : records) tags.push_back(r.tag);
  EXPECT_EQ(tags, (std::vector<int>{5, 3, 2, 6, 1, 4}));
  order_by_connection(
      records, {}, [](const Account& r) { return r.exchange; },
      [](const Account& r) { return r.key; });
  EXPECT_EQ(records.front().tag, 5);  // no connections: incoming order kept
}

TEST(MarketBadgeAndCells, BadgeLettersAndTexts) {
  const auto theme = storage::theme::derive_styles(storage::theme::Palette{});
  EXPECT_EQ(market_badge("Spot", theme).letter, "S");
  EXPECT_EQ(market_badge("Spot", theme).color, theme[StyleKey::MarketsSpot]);
  EXPECT_EQ(market_badge("S", theme).tooltip, std::optional<std::string_view>("Spot"));
  EXPECT_EQ(market_badge("U", theme).color, theme.palette.success);
  EXPECT_EQ(market_badge("Q", theme).color, theme.palette.text_muted);
  EXPECT_EQ(market_badge("Q", theme).tooltip, std::nullopt);
  {
    BadgeTooltipsOff off;
    EXPECT_EQ(market_badge("S", theme).tooltip, std::nullopt);
  }
  EXPECT_TRUE(market_badge("S", theme).tooltip.has_value());

  EXPECT_EQ(duration_text(59), "59s");
  EXPECT_EQ(duration_text(61), "1m01s");
  EXPECT_EQ(duration_text(3660), "1h01m");
  EXPECT_EQ(duration_text(90000), "1d01h");
  EXPECT_EQ(screener_symbol_text("BTCUSDT", true), "BTC");
  EXPECT_EQ(screener_symbol_text("USDT", true), "USDT");
  EXPECT_EQ(screener_symbol_text("BTCUSDT", false), "BTCUSDT");
}

}  // namespace
}  // namespace vantrell::gui::panes
