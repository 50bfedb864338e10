#include <fmt/format.h>

#include "base/log/log.h"
#include "base/serde/codecs/json_value.h"
#include "base/serde/serde.h"
#include "exchanges/bingx/records/market.h"
#include "exchanges/bingx/records/user_data.h"

namespace vantrell::exchanges::bingx::records {

namespace {

using Unexpected = std::unexpected<SerdeError>;

// Frames are shortened to this many bytes in log fields.
constexpr std::size_t kLoggedFrameBytes = 512;

std::string capped(std::string_view text) {
  if (text.size() <= kLoggedFrameBytes) return std::string(text);
  std::size_t cut = kLoggedFrameBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  return fmt::format("{}… ({} bytes)", text.substr(0, cut), text.size());
}

// The object and its event name, when the text is one JSON object with a text "e".
std::optional<std::pair<JsonValue, std::string>> envelope(std::string_view text) {
  auto value = JsonValue::parse(text);
  if (!value || !value->is_object()) return std::nullopt;
  const JsonValue* e = value->find("e");
  if (!e || !e->is_string()) return std::nullopt;
  std::string name = e->as_string();
  return std::pair{std::move(*value), std::move(name)};
}

}  // namespace

std::expected<Decimal, SerdeError> decimal_number_or_string(const JsonValue& value) {
  static const serde::DecimalNumberOrString codec;
  Decimal out;
  // A one-value read through the codec: the value tree gives the token.
  auto tokens = [&]() -> serde::Token {
    switch (value.type()) {
      case JsonValue::Type::String:
        return serde::Token::str(value.as_string());
      case JsonValue::Type::Int:
        return serde::Token::sint(value.as_int());
      case JsonValue::Type::UInt:
        return serde::Token::uint(value.as_uint());
      case JsonValue::Type::Float:
        return serde::Token::floating(value.as_double());
      case JsonValue::Type::Bool:
        return serde::Token::boolean(value.as_bool());
      case JsonValue::Type::Null:
        return serde::Token::null();
      case JsonValue::Type::Array:
        return serde::Token::seq(value.size());
      case JsonValue::Type::Object:
        return serde::Token::map(value.size());
    }
    return serde::Token::null();
  }();
  if (tokens.tok == serde::Tok::SeqBegin || tokens.tok == serde::Tok::MapBegin) {
    return Unexpected(
        SerdeError::invalid_type(serde::describe_json(value), "decimal as number or string"));
  }
  struct NoInput final : serde::Deserializer {
    serde::Road road() const override { return serde::Road::JsonValue; }
    std::expected<serde::Token, SerdeError> next(const serde::TypeDesc*) override {
      return Unexpected(SerdeError("no further input"));
    }
  } none;
  if (auto st = codec.read_typed(none, tokens, out); !st) return Unexpected(st.error());
  return out;
}

std::expected<TextLevels, SerdeError> read_text_level_pairs(const JsonValue& value) {
  constexpr std::string_view kPair = "an array of length 2";
  if (!value.is_array())
    return Unexpected(SerdeError::invalid_type(serde::describe_json(value), "a sequence"));
  TextLevels out;
  out.reserve(value.size());
  for (const JsonValue& level : value.items()) {
    if (!level.is_array())
      return Unexpected(SerdeError::invalid_type(serde::describe_json(level), kPair));
    if (level.size() < 2) return Unexpected(SerdeError::invalid_length(level.size(), kPair));
    if (level.size() > 2)
      return Unexpected(SerdeError::invalid_length(level.size(), "fewer elements in array"));
    for (const JsonValue& item : level.items()) {
      if (!item.is_string())
        return Unexpected(SerdeError::invalid_type(serde::describe_json(item), "a string"));
    }
    out.emplace_back(level.items()[0].as_string(), level.items()[1].as_string());
  }
  return out;
}

std::expected<futures::AccountFrame, SerdeError> read_account_frame(const JsonValue& frame) {
  return from_json_value<futures::AccountFrame>(frame);
}

std::expected<futures::OrderTradeFrame, SerdeError> read_order_trade_frame(const JsonValue& frame) {
  return from_json_value<futures::OrderTradeFrame>(frame);
}

std::optional<SpotPrivateEvent> read_spot_private_event(std::string_view text) {
  auto env = envelope(text);
  if (!env) return std::nullopt;
  const auto& [value, name] = *env;
  if (name == "listenKeyExpired") return ListenKeyExpired{};
  if (name == "outboundAccountPosition" || name == "ACCOUNT_UPDATE" || name == "balanceUpdate") {
    auto r = from_json_value<spot::BalanceUpdate>(value);
    if (r) return std::move(*r);
    return std::nullopt;
  }
  if (name == "executionReport" || name == "ORDER_TRADE_UPDATE") {
    auto r = from_json_value<spot::OrderUpdate>(value);
    if (r) return std::move(*r);
  }
  return std::nullopt;
}

std::optional<FuturesPrivateEvent> read_futures_private_event(std::string_view text) {
  auto env = envelope(text);
  if (!env) return std::nullopt;
  const auto& [value, name] = *env;
  if (name == "listenKeyExpired") return ListenKeyExpired{};
  if (name == "ACCOUNT_UPDATE") {
    if (auto r = read_account_frame(value)) return AccountUpdate{std::move(*r)};
    return std::nullopt;
  }
  if (name == "ORDER_TRADE_UPDATE") {
    if (auto r = read_order_trade_frame(value)) return OrderTradeUpdate{std::move(*r)};
  }
  return std::nullopt;
}

std::optional<SpotPrivateEvent> read_spot_private_frame(std::string_view text) {
  auto event = read_spot_private_event(text);
  if (!event)
    VLOG_DEBUG("bingx::spot::ws::private", "unmapped private frame", kv("text", capped(text)));
  return event;
}

std::optional<FuturesPrivateEvent> read_futures_private_frame(std::string_view text) {
  auto event = read_futures_private_event(text);
  if (!event) {
    VLOG_DEBUG("bingx::futures::ws::private", "unmapped private frame", kv("text", capped(text)));
  }
  return event;
}

}  // namespace vantrell::exchanges::bingx::records
