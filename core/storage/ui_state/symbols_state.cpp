#include "core/storage/ui_state/symbols_state.h"

#include "base/log/log.h"
#include "core/storage/store_table.h"

namespace vantrell::core::storage::ui_state {

using symbols_state::Symbols;

const Storage<Symbols>& symbols_state_store() {
  static const Storage<Symbols> store(store_spec("state/symbols.ron"));
  return store;
}

Symbols load_symbols_state() {
  return symbols_state_store().load();
}

std::expected<void, StoreError> save_symbols_state(const Symbols& symbols) {
  return symbols_state_store().save(symbols);
}

bool clear_quote_presets_at_start(Symbols& symbols, bool persist_user_values) {
  if (persist_user_values) return false;
  for (auto& [_, entry] : symbols.map) entry.volumes_quote.reset();
  if (auto saved = save_symbols_state(symbols); !saved) {
    VLOG_ERROR(kStateLogTarget, "Failed to save symbols", kv("error", saved.error().to_string()));
  }
  return true;
}

void write_pane_presets(Symbols& symbols, std::string_view symbol, records::CurrencyType values_in,
                        symbols_state::Volumes base, symbols_state::Volumes quote) {
  if (values_in == records::CurrencyType::Quote) {
    symbols.map.insert_or_assign(std::string(symbol),
                                 symbols_state::Symbol{std::move(base), std::move(quote)});
    return;
  }
  auto it = symbols.map.find(std::string(symbol));
  if (it != symbols.map.end()) {
    it->second.volumes_base = std::move(base);
  } else {
    symbols.map.emplace(std::string(symbol), symbols_state::Symbol{std::move(base), std::nullopt});
  }
}

}  // namespace vantrell::core::storage::ui_state
