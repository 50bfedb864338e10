#pragma once
// One order as a REST order form, for the exchanges whose order request is a flat list of
// parameters (Binance and the exchanges that copy its API, such as Aster). The form holds the
// order; the exchange names each field, and the texts of the side and position side, in its
// own `OrderFormNames` table, and keeps its type and time-in-force texts in the form itself.
//
//   QueryParams query = order_form_params(form, kMyExchangeOrderNames);
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/decimal/decimal.h"
#include "exchanges/exchange-core/rest/signed_query.h"

namespace vantrell::exchange_core {

enum class FormSide : std::uint8_t { Buy, Sell };
enum class FormPositionSide : std::uint8_t { Both, Long, Short };

struct OrderForm {
  std::string symbol;
  FormSide side = FormSide::Buy;
  std::string type;  // the exchange's order type text
  std::optional<Decimal> quantity;
  std::optional<Decimal> price;
  std::optional<Decimal> trigger_price;
  std::optional<Decimal> callback_rate;
  std::optional<Decimal> activation_price;
  std::optional<bool> reduce_only;
  // Closes the whole position when the trigger fires.
  std::optional<bool> close_position;
  std::optional<std::string> time_in_force;  // the exchange's text
  std::optional<std::string> client_order_id;
  std::optional<FormPositionSide> position_side;

  friend bool operator==(const OrderForm&, const OrderForm&) = default;
};

// What an exchange calls each field of the form, and its texts for the two enumerations.
struct OrderFormNames {
  std::string_view symbol;
  std::string_view side;
  std::string_view type;
  std::string_view quantity;
  std::string_view price;
  std::string_view trigger_price;
  std::string_view callback_rate;
  std::string_view activation_price;
  std::string_view reduce_only;
  std::string_view close_position;
  std::string_view time_in_force;
  std::string_view client_order_id;
  std::string_view position_side;
  std::array<std::string_view, 2> sides;           // Buy, Sell
  std::array<std::string_view, 3> position_sides;  // Both, Long, Short
};

// The pairs in this order, each only when present: symbol, side, type, quantity, price,
// trigger price, callback rate, activation price, reduce-only, close-position, time in force,
// client order id, position side. Decimals in their plain text with their scale, flags as
// "true"/"false". An order that closes the whole position carries neither quantity nor
// reduce-only (the exchanges that take this form refuse both beside it).
QueryParams order_form_params(const OrderForm& form, const OrderFormNames& names);

}  // namespace vantrell::exchange_core
