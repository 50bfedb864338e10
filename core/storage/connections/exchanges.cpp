#include "core/storage/connections/exchanges.h"

#include <string>

#include <fmt/format.h>

#include "base/log/log.h"
#include "base/serde/serde.h"

namespace vantrell::core::storage::connections {

namespace {
constexpr const char* kExchangesTarget = "vantrell_core::storage::data::exchanges";
}  // namespace

namespace detail {
// The stored form: keyed by the name texts.
using NamedEntries = std::map<std::string, ExchangeEntry>;
}  // namespace detail

Exchanges default_exchanges() {
  Exchanges out;
  for (ExchangeName name : SUPPORTED_EXCHANGES) out.emplace(name, ExchangeEntry{});
  return out;
}

std::expected<ExchangeName, SerdeError> parse_exchange_name(std::string_view text) {
  if (auto name = market::exchange_name_from_str(text)) return *name;
  return std::unexpected(SerdeError(fmt::format("Unknown exchange: {}", text)));
}

const storage::Storage<Exchanges>& exchanges_store() {
  static const storage::Storage<Exchanges> store(storage::StoreSpec{
      std::string(kExchangesPath), std::string(kExchangesLabel), storage::LoadVariant::Raw});
  return store;
}

Exchanges load_exchanges_data() {
  auto loaded = exchanges_store().try_load();
  if (loaded) return std::move(*loaded);
  // The store rule with this store's own default rather than an empty map.
  storage::detail::recover(exchanges_store().spec(), storage::LoadVariant::Standard, loaded.error(),
                           [] { return save_exchanges_data(default_exchanges()); });
  return default_exchanges();
}

std::expected<void, storage::StoreError> save_exchanges_data(const Exchanges& exchanges) {
  return exchanges_store().save(exchanges);
}

storage::SaveJob make_exchanges_save_job(Exchanges exchanges) {
  return [e = std::move(exchanges)] { return save_exchanges_data(e); };
}

void migrate_exchanges_data(Exchanges& exchanges) {
  bool changed = false;
  for (ExchangeName name : SUPPORTED_EXCHANGES) {
    changed |= exchanges.emplace(name, ExchangeEntry{}).second;
  }
  changed |= exchanges.erase(ExchangeName::Bitmart) > 0;
  if (!changed) return;
  if (auto saved = save_exchanges_data(exchanges); !saved) {
    VLOG_WARN(kExchangesTarget, "Failed to persist exchanges migration",
              kv("error", saved.error().to_string()));
  }
}

}  // namespace vantrell::core::storage::connections

namespace vantrell::core::storage {

using connections::ExchangeEntry;
using connections::Exchanges;

std::expected<Exchanges, SerdeError> StoreCodec<Exchanges>::read(StorageFormat format,
                                                                 std::string_view bytes) {
  auto named = from_bytes<connections::detail::NamedEntries>(serde_format(format), bytes);
  if (!named) return std::unexpected(std::move(named.error()));
  Exchanges out;
  for (auto& [key, entry] : *named) {
    auto name = connections::parse_exchange_name(key);
    if (!name) return std::unexpected(std::move(name.error()));
    out.insert_or_assign(*name, std::move(entry));
  }
  return out;
}

std::expected<std::string, SerdeError> StoreCodec<Exchanges>::write(StorageFormat format,
                                                                    const Exchanges& value) {
  connections::detail::NamedEntries named;
  for (const auto& [name, entry] : value)
    named.emplace(std::string(market::to_string(name)), entry);
  return to_bytes(serde_format(format), named);
}

}  // namespace vantrell::core::storage
