#include "exchanges/blofin/records/records.h"

#include "base/serde/serde.h"

namespace vantrell::exchanges::blofin::records {

std::expected<std::vector<TradeData>, SerdeError> read_trades(const JsonValue& data) {
  return from_json_value<std::vector<TradeData>>(data);
}

std::expected<TextRows, SerdeError> read_text_rows(const JsonValue& value) {
  return from_json_value<TextRows>(value);
}

std::expected<std::vector<Position>, SerdeError> read_positions(const JsonValue& data) {
  return from_json_value<std::vector<Position>>(data);
}

std::expected<std::vector<TpSlOrder>, SerdeError> read_tpsl_orders(const JsonValue& data) {
  return from_json_value<std::vector<TpSlOrder>>(data);
}

std::expected<std::vector<FundingRateData>, SerdeError> read_funding_rates(const JsonValue& data) {
  return from_json_value<std::vector<FundingRateData>>(data);
}

std::expected<std::vector<Order>, SerdeError> read_orders(const JsonValue& data) {
  return from_json_value<std::vector<Order>>(data);
}

std::expected<std::vector<AlgoOrder>, SerdeError> read_algo_orders(const JsonValue& data) {
  return from_json_value<std::vector<AlgoOrder>>(data);
}

std::expected<std::optional<AccountEvent>, SerdeError> read_account_data(const JsonValue& data) {
  if (data.is_array()) {
    auto list = from_json_value<std::vector<AccountEvent>>(data);
    if (!list) return std::unexpected(list.error());
    if (list->empty()) return std::nullopt;
    return std::move(list->back());
  }
  auto one = from_json_value<AccountEvent>(data);
  if (!one) return std::unexpected(one.error());
  return std::move(*one);
}

}  // namespace vantrell::exchanges::blofin::records
