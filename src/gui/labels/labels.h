#pragma once
// Fixed texts by which the interface names table columns, currency units, hotkeys and pairs.
// Column and unit names exist in English only. Pure functions, callable from any thread.
#include <string>
#include <string_view>

#include "core/market/symbol.h"
#include "core/order_book/types.h"
#include "core/records/order_book_settings.h"
#include "core/records/tables.h"

namespace vantrell::gui::labels {

std::string_view trades_column_label(core::records::TradesColumn column) noexcept;
std::string_view positions_column_label(core::records::PositionsColumn column) noexcept;
std::string_view balances_column_label(core::records::BalancesColumn column) noexcept;
// "Base", "Quote", "Lots".
// One type: core::records::CurrencyType names core::order_book::CurrencyType.
std::string_view currency_type_label(core::order_book::CurrencyType type) noexcept;

// The text of a key combination: "Ctrl+Alt+Shift+S" (modifiers always in that order), the
// "Key" prefix dropped from the key name (KeyS gives S); a binding of a modifier key itself
// (a key text starting with "Control", "Shift" or "Alt") is its key name alone.
std::string hotkey_label(std::string_view key, bool ctrl, bool shift, bool alt);

// Any hotkey record with `key` text and `ctrl`, `shift`, `alt` flags.
template <class Hotkey>
requires requires(const Hotkey& h) {
  std::string_view(h.key);
  bool(h.ctrl);
  bool(h.shift);
  bool(h.alt);
}
std::string hotkey_label(const Hotkey& hotkey) {
  return hotkey_label(hotkey.key, hotkey.ctrl, hotkey.shift, hotkey.alt);
}

// "BTC/USDT".
std::string pair_label(std::string_view base, std::string_view quote);
// "<exchange and market>: BTC/USDT".
std::string instrument_label(std::string_view exchange_market, std::string_view base,
                             std::string_view quote);

// base + "_" + quote, both lower-cased by the full Unicode rules (final sigma included): the
// XT exchange's symbol text ("btc_usdt").
std::string lowercase_symbol(const core::market::SymbolPair& pair);

// `text` lower-cased by the full Unicode rules; bytes that are not UTF-8 are kept as they are.
std::string unicode_lowercase(std::string_view text);

}  // namespace vantrell::gui::labels
