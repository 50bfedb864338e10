#pragma once
// "data/exchanges.yaml" (label "Exchanges data"): per exchange, whether the program loads it
// and the proxy choice for its traffic. A mapping keyed by the exchange's variant name:
//
//   Binance:
//     enabled: true
//     proxy:
//       kind: auto
//
// `enabled` is required; a missing `proxy` is `auto`; other keys are skipped. A key that is
// not an exchange's exact variant name makes the whole file unreadable ("Unknown exchange:
// <key>"). The entries' order in the file means nothing.
#include <array>
#include <expected>
#include <map>
#include <string_view>

#include "base/serde/record.h"
#include "core/storage/connections/proxy_selection.h"
#include "core/market/exchange.h"
#include "core/storage/error.h"
#include "core/storage/io.h"
#include "core/storage/persist.h"

namespace vantrell::core::storage::connections {

using market::ExchangeName;

// The exchanges that have an adapter, in declared order: every name but Bitmart, Polymarket
// and Reya.
inline constexpr std::array<ExchangeName, 22> SUPPORTED_EXCHANGES = {
    ExchangeName::Alor,    ExchangeName::Aster,       ExchangeName::Binance, ExchangeName::BingX,
    ExchangeName::Bitget,  ExchangeName::Bitrue,      ExchangeName::Bitunix, ExchangeName::Blofin,
    ExchangeName::Bybit,   ExchangeName::Coinex,      ExchangeName::EdgeX,   ExchangeName::Gate,
    ExchangeName::Hotcoin, ExchangeName::Hyperliquid, ExchangeName::Kucoin,  ExchangeName::Lighter,
    ExchangeName::Mexc,    ExchangeName::Okx,         ExchangeName::Phemex,  ExchangeName::Toobit,
    ExchangeName::Xpbee,   ExchangeName::Xt,
};

// One exchange's entry.
struct ExchangeEntry {
  bool enabled = true;
  ProxySelection proxy;
  friend bool operator==(const ExchangeEntry&, const ExchangeEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(ExchangeEntry, (), (enabled, proxy))
inline void serde_record(serde::RecordBuilder<ExchangeEntry>& r) {
  r.name("Exchange");
  r.field(&ExchangeEntry::proxy).defaulted(ProxySelection{});
}

using Exchanges = std::map<ExchangeName, ExchangeEntry>;

inline constexpr std::string_view kExchangesPath = "data/exchanges.yaml";
inline constexpr std::string_view kExchangesLabel = "Exchanges data";

// One entry per supported exchange, enabled, proxy `auto`.
Exchanges default_exchanges();

// The exact variant name as an exchange, else the error "Unknown exchange: <text>".
std::expected<ExchangeName, SerdeError> parse_exchange_name(std::string_view text);

const storage::Storage<Exchanges>& exchanges_store();

// The stored list, else the default after the store rules (logged, an unreadable file set
// aside, the default saved). Never fails.
Exchanges load_exchanges_data();
std::expected<void, storage::StoreError> save_exchanges_data(const Exchanges& exchanges);

// The save job of the persist target Data(Exchanges), owning its copy.
storage::SaveJob make_exchanges_save_job(Exchanges exchanges);

// Adds every supported exchange that has no entry (enabled, `auto`) and drops Bitmart; saves
// when anything changed (WARN "Failed to persist exchanges migration" on failure, target
// vantrell_core::storage::data::exchanges). Other entries are left as they are.
void migrate_exchanges_data(Exchanges& exchanges);

}  // namespace vantrell::core::storage::connections

// Stored keyed by the exchanges' name texts.
template <>
struct vantrell::core::storage::StoreCodec<vantrell::core::storage::connections::Exchanges> {
  static std::expected<vantrell::core::storage::connections::Exchanges, SerdeError> read(
      StorageFormat format, std::string_view bytes);
  static std::expected<std::string, SerdeError> write(
      StorageFormat format, const vantrell::core::storage::connections::Exchanges& value);
};
