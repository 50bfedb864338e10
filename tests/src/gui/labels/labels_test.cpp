#include "src/gui/labels/labels.h"

#include <gtest/gtest.h>

#include "src/gui/labels/captioned_value.h"

namespace vantrell::gui::labels {
namespace {

using core::records::BalancesColumn;
using core::records::PositionsColumn;
using core::records::TradesColumn;

TEST(ColumnLabels, EveryVariantHasItsName) {
  const std::vector<std::string_view> trades = {
      "Date",  "Time",     "Exchange", "Market type", "Connection", "Symbol", "Action",
      "Price", "Quantity", "Quote",    "PnL",         "Fee",        "Funding"};
  for (std::size_t i = 0; i < trades.size(); ++i) {
    EXPECT_EQ(trades_column_label(static_cast<TradesColumn>(i)), trades[i]);
  }
  const std::vector<std::string_view> positions = {"Exchange",  "Connection", "Symbol", "Side",
                                                   "Avg Price", "Quantity",   "Quote",  "%",
                                                   "PnL",       "Close"};
  for (std::size_t i = 0; i < positions.size(); ++i) {
    EXPECT_EQ(positions_column_label(static_cast<PositionsColumn>(i)), positions[i]);
  }
  const std::vector<std::string_view> balances = {"Exchange", "Type",    "Connection",
                                                  "Asset",    "Balance", "Available",
                                                  "Locked",   "FinRes",  "Reset"};
  for (std::size_t i = 0; i < balances.size(); ++i) {
    EXPECT_EQ(balances_column_label(static_cast<BalancesColumn>(i)), balances[i]);
  }
  EXPECT_EQ(currency_type_label(core::records::CurrencyType::Base), "Base");
  EXPECT_EQ(currency_type_label(core::records::CurrencyType::Quote), "Quote");
  EXPECT_EQ(currency_type_label(core::order_book::CurrencyType::Lots), "Lots");
}

TEST(HotkeyLabel, ModifiersInFixedOrderAndKeyPrefixDropped) {
  struct Case {
    std::string_view key;
    bool ctrl, shift, alt;
    std::string_view label;
  };
  const Case cases[] = {
      {"KeyS", true, true, false, "Ctrl+Shift+S"},
      {"KeyS", true, false, true, "Ctrl+Alt+S"},
      {"KeyS", true, true, true, "Ctrl+Alt+Shift+S"},
      {"ShiftLeft", true, true, true, "ShiftLeft"},
      {"ControlRight", false, false, false, "ControlRight"},
      {"AltRight", true, false, false, "AltRight"},
      {"Digit1", false, false, false, "Digit1"},
      {"KeyA", false, false, false, "A"},
      {"Escape", false, true, false, "Shift+Escape"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hotkey_label(c.key, c.ctrl, c.shift, c.alt), c.label) << c.key;
  }
  struct Hotkey {
    std::string key = "KeyB";
    bool ctrl = false, shift = false, alt = true;
  };
  EXPECT_EQ(hotkey_label(Hotkey{}), "Alt+B");
}

TEST(PairLabel, BaseSlashQuoteAndInstrument) {
  EXPECT_EQ(pair_label("BTC", "USDT"), "BTC/USDT");
  EXPECT_EQ(instrument_label("Binance Futures", "ETH", "USDC"), "Binance Futures: ETH/USDC");
}

TEST(LowercaseSymbol, FullUnicodeRules) {
  EXPECT_EQ(lowercase_symbol({"BTC", "USDT"}), "btc_usdt");
  EXPECT_EQ(lowercase_symbol({"ДОГ", "USDT"}), "дог_usdt");
  // Final sigma at the end of a word, the ordinary form inside it and alone.
  EXPECT_EQ(lowercase_symbol({"ΟΔΟΣ", "Σ"}), "οδος_σ");
  EXPECT_EQ(unicode_lowercase("ΣΑΣ."), "σας.");
  // Capital I with dot above has a two-character lower case.
  EXPECT_EQ(unicode_lowercase("\u0130X"), "i\u0307x");
  // Bytes that are not UTF-8 are kept.
  EXPECT_EQ(unicode_lowercase("A\xff"
                              "B"),
            "a\xff"
            "b");
}

}  // namespace
}  // namespace vantrell::gui::labels

namespace vantrell::gui::labels {
namespace {

TEST(CaptionedValue, PressSendsOnlyWhenEnabled) {
  CaptionedValue<std::string> v;
  v.value = std::pair<std::string, std::string>("1,000", "2,000");
  EXPECT_FALSE(v.press("1,000"));  // no message given
  v.on_press = [](const std::string& text) { return "pick " + text; };
  EXPECT_EQ(v.press("2,000"), std::optional<std::string>("pick 2,000"));
  v.enabled = false;
  EXPECT_FALSE(v.press("2,000"));
}

}  // namespace
}  // namespace vantrell::gui::labels
