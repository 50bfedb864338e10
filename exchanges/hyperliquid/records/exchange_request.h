#pragma once
// The body of a Hyperliquid trading action (POST /exchange) and its reply. The body is
// compact JSON with its keys in a fixed order: "action" (its "type" first), "nonce",
// "signature", "vaultAddress" (null when none); an order's client id "c" is left out
// altogether when the order has none.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/serde/codecs/json_value.h"
#include "base/serde/error.h"
#include "base/serde/json_value.h"
#include "base/serde/record.h"

namespace vantrell::exchanges::hyperliquid::records {

struct LimitOrder {
  std::string tif;  // time in force
  friend bool operator==(const LimitOrder&, const LimitOrder&) = default;
};
BOOST_DESCRIBE_STRUCT(LimitOrder, (), (tif))
inline void serde_record(serde::RecordBuilder<LimitOrder>& r) {
  r.name("limit");
}

struct TriggerOrder {
  bool is_market = false;
  std::string trigger_px;  // decimal text
  std::string tpsl;        // "tp" or "sl"
  friend bool operator==(const TriggerOrder&, const TriggerOrder&) = default;
};
BOOST_DESCRIBE_STRUCT(TriggerOrder, (), (is_market, trigger_px, tpsl))
inline void serde_record(serde::RecordBuilder<TriggerOrder>& r) {
  r.name("trigger").rename_all(serde::RenameRule::Camel);
}

// The order kind: {"limit": {...}} or {"trigger": {...}}.
struct OrderKindWire : std::variant<LimitOrder, TriggerOrder> {
  using variant::variant;
  friend bool operator==(const OrderKindWire&, const OrderKindWire&) = default;
};
inline void serde_record(serde::VariantBuilder<OrderKindWire>& v) {
  v.name("OrderKindWire").external();
}

struct OrderWire {
  std::uint32_t a = 0;           // asset index
  bool b = false;                // buy
  std::string p;                 // price, decimal text
  std::string s;                 // size, decimal text
  bool r = false;                // reduce only
  OrderKindWire t;               // order kind
  std::optional<std::string> c;  // client order id; left out when none
  friend bool operator==(const OrderWire&, const OrderWire&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderWire, (), (a, b, p, s, r, t, c))
inline void serde_record(serde::RecordBuilder<OrderWire>& r) {
  r.name("OrderWire");
  r.field(&OrderWire::c).omit_if_absent();
}

struct CancelWire {
  std::uint32_t a = 0;  // asset index
  std::uint64_t o = 0;  // the exchange's order id
  friend bool operator==(const CancelWire&, const CancelWire&) = default;
};
BOOST_DESCRIBE_STRUCT(CancelWire, (), (a, o))
inline void serde_record(serde::RecordBuilder<CancelWire>& r) {
  r.name("CancelWire");
}

struct OrderAction {
  std::vector<OrderWire> orders;
  std::string grouping;
  friend bool operator==(const OrderAction&, const OrderAction&) = default;
};
BOOST_DESCRIBE_STRUCT(OrderAction, (), (orders, grouping))
inline void serde_record(serde::RecordBuilder<OrderAction>& r) {
  r.name("order");
}

struct CancelAction {
  std::vector<CancelWire> cancels;
  friend bool operator==(const CancelAction&, const CancelAction&) = default;
};
BOOST_DESCRIBE_STRUCT(CancelAction, (), (cancels))
inline void serde_record(serde::RecordBuilder<CancelAction>& r) {
  r.name("cancel");
}

struct UpdateLeverageAction {
  std::uint32_t asset = 0;
  bool is_cross = false;
  std::uint32_t leverage = 0;
  friend bool operator==(const UpdateLeverageAction&, const UpdateLeverageAction&) = default;
};
BOOST_DESCRIBE_STRUCT(UpdateLeverageAction, (), (asset, is_cross, leverage))
inline void serde_record(serde::RecordBuilder<UpdateLeverageAction>& r) {
  r.name("updateLeverage").rename_all(serde::RenameRule::Camel);
}

// The action, tagged by "type" as its first key.
struct ExchangeAction : std::variant<OrderAction, CancelAction, UpdateLeverageAction> {
  using variant::variant;
  friend bool operator==(const ExchangeAction&, const ExchangeAction&) = default;
};
inline void serde_record(serde::VariantBuilder<ExchangeAction>& v) {
  v.name("ExchangeAction").internal("type");
}

struct ActionSignature {
  std::string r;
  std::string s;
  std::uint8_t v = 0;
  friend bool operator==(const ActionSignature&, const ActionSignature&) = default;
};
BOOST_DESCRIBE_STRUCT(ActionSignature, (), (r, s, v))
inline void serde_record(serde::RecordBuilder<ActionSignature>& r) {
  r.name("ActionSignature");
}

struct ExchangeRequest {
  ExchangeAction action;
  std::uint64_t nonce = 0;  // milliseconds since 1970, signed together with the action
  ActionSignature signature;
  std::optional<std::string> vault_address;  // written as null when none
  friend bool operator==(const ExchangeRequest&, const ExchangeRequest&) = default;
};
BOOST_DESCRIBE_STRUCT(ExchangeRequest, (), (action, nonce, signature, vault_address))
inline void serde_record(serde::RecordBuilder<ExchangeRequest>& r) {
  r.name("ExchangeRequest").rename_all(serde::RenameRule::Camel);
}

// The reply ("struct ExchangeResponseEnvelope with 2 elements"): the exchange's outcome
// word and its answer kept whole.
struct ExchangeResponseEnvelope {
  std::string status;
  JsonValue response;
  friend bool operator==(const ExchangeResponseEnvelope&,
                         const ExchangeResponseEnvelope&) = default;
};
BOOST_DESCRIBE_STRUCT(ExchangeResponseEnvelope, (), (status, response))
inline void serde_record(serde::RecordBuilder<ExchangeResponseEnvelope>& r) {
  r.name("ExchangeResponseEnvelope");
}

// The compact request body.
std::string exchange_request_body(const ExchangeRequest& request);
std::expected<ExchangeResponseEnvelope, SerdeError> read_exchange_response(std::string_view json);

}  // namespace vantrell::exchanges::hyperliquid::records
