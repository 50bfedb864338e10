#include <fmt/format.h>

#include "base/serde/serde.h"
#include "exchanges/binance/records/account.h"
#include "exchanges/binance/records/market.h"
#include "exchanges/binance/records/time_codec.h"
#include "exchanges/binance/records/ws_api.h"

namespace vantrell::exchanges::binance::records {

namespace {

using serde::Tok;
using Unexpected = std::unexpected<SerdeError>;

}  // namespace

std::expected<PublicData, SerdeError> read_public_data(std::string_view text) {
  return from_json<PublicData>(text);
}

namespace {

bool is_dollar_coin(std::string_view asset) {
  return asset == "USD" || asset == "USDT" || asset == "USDC" || asset == "BUSD" ||
         asset == "FDUSD";
}

bool quoted_in_dollar_coin(std::string_view symbol) {
  for (std::string_view coin : {"USDT", "USDC", "BUSD", "FDUSD", "USD"}) {
    if (symbol.size() > coin.size() && symbol.ends_with(coin)) return true;
  }
  return false;
}

}  // namespace

FillFee fill_fee(std::string_view symbol, const Decimal& price, const Decimal& commission,
                 std::string_view asset) {
  if (asset.empty() || commission.is_zero()) return FillFee{commission, {}};
  if (symbol.size() > asset.size() && symbol.ends_with(asset)) return FillFee{commission, {}};
  if (is_dollar_coin(asset) && quoted_in_dollar_coin(symbol)) return FillFee{commission, {}};
  if (symbol.size() > asset.size() && symbol.starts_with(asset)) {
    if (auto valued = commission.checked_mul(price)) return FillFee{valued->normalize(), {}};
  }
  return FillFee{commission, std::string(asset)};
}

std::string server_error_text(const ServerResponse& error) {
  return fmt::format("{}. Msg: {}", error.code, error.msg);
}

namespace {

// Reads a WsResponse token by token, so that the first of "result"/"error" decides.
class WsResponseCodec final : public serde::TypedCodec<WsResponse> {
 public:
  serde::Status read_typed(serde::Deserializer& de, const serde::Token& first,
                           WsResponse& out) const override {
    if (first.tok != Tok::MapBegin) {
      return Unexpected(SerdeError::invalid_type(serde::describe(first), "struct WsResponse"));
    }
    bool seen_id = false;
    bool seen_status = false;
    bool seen_payload = false;
    for (;;) {
      auto key = de.next(nullptr);
      if (!key) return Unexpected(std::move(key.error()));
      if (key->tok == Tok::End) break;
      if (key->tok != Tok::Str) {
        return Unexpected(SerdeError::invalid_type(serde::describe(*key), "a field name"));
      }
      std::string name(key->s);
      auto value = de.next(nullptr);
      if (!value) return Unexpected(std::move(value.error()));
      if (name == "id") {
        if (seen_id) return Unexpected(SerdeError::duplicate_field("id"));
        seen_id = true;
        auto st = serde::read_value_from(serde::type_desc<std::optional<std::string>>(), &out.id,
                                         de, *value);
        if (!st) return st;
      } else if (name == "status") {
        if (seen_status) return Unexpected(SerdeError::duplicate_field("status"));
        seen_status = true;
        auto st = serde::read_value_from(serde::type_desc<std::optional<std::uint64_t>>(),
                                         &out.status, de, *value);
        if (!st) return st;
      } else if (!seen_payload && name == "result") {
        seen_payload = true;
        ResponseResult result;
        auto st = serde::read_value_from(serde::type_desc<JsonValue>(), &result.value, de, *value);
        if (!st) return st;
        out.payload = std::move(result);
      } else if (!seen_payload && name == "error") {
        seen_payload = true;
        ServerResponse error;
        auto st = serde::read_value_from(serde::type_desc<ServerResponse>(), &error, de, *value);
        if (!st) return st;
        out.payload = std::move(error);
      } else {
        if (auto st = de.skip(*value); !st) return st;
      }
    }
    if (!seen_payload) {
      return Unexpected(
          SerdeError::custom("no variant of enum ResponsePayload found in flattened data"));
    }
    return {};
  }

  // Replies are only read; the written form is for diagnostics.
  void write_typed(serde::Serializer& s, const WsResponse& v) const override {
    s.map_begin(2);
    s.key();
    s.string("id");
    s.value();
    if (v.id) {
      s.string(*v.id);
    } else {
      s.null();
    }
    s.key();
    if (const auto* error = std::get_if<ServerResponse>(&v.payload)) {
      s.string("error");
      s.value();
      serde::write_value(serde::type_desc<ServerResponse>(), error, s);
    } else {
      s.string("result");
      s.value();
      serde::write_value(serde::type_desc<JsonValue>(), &std::get<ResponseResult>(v.payload).value,
                         s);
    }
    s.map_end();
  }
};

}  // namespace

const serde::Codec& serde_codec(const WsResponse*) {
  static const WsResponseCodec codec;
  return codec;
}

}  // namespace vantrell::exchanges::binance::records
