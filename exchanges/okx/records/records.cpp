#include <charconv>

#include "exchanges/okx/records/account.h"
#include "exchanges/okx/records/market.h"
#include "exchanges/okx/records/ws.h"

namespace vantrell::exchanges::okx::records {

void serde_record(serde::RecordBuilder<AlgoOrderRequest>& r) {
  r.name("AlgoOrderRequest").rename_all(serde::RenameRule::Camel);
  r.field(&AlgoOrderRequest::sz).codec<serde::OptionalDecimalText>().skip_if_empty();
  r.field(&AlgoOrderRequest::ccy).omit_if_absent();
  r.field(&AlgoOrderRequest::pos_side).omit_if_absent();
  r.field(&AlgoOrderRequest::tgt_ccy).omit_if_absent();
  r.field(&AlgoOrderRequest::algo_cl_ord_id).omit_if_absent();
  r.field(&AlgoOrderRequest::reduce_only).omit_if_absent();
  r.field(&AlgoOrderRequest::close_fraction_all).omit_if_absent();
  r.field(&AlgoOrderRequest::close_fraction).codec<serde::OptionalDecimalText>().skip_if_empty();
  r.field(&AlgoOrderRequest::trigger_px).codec<serde::OptionalDecimalText>().skip_if_empty();
  r.field(&AlgoOrderRequest::order_px).codec<serde::OptionalDecimalText>().skip_if_empty();
  r.field(&AlgoOrderRequest::trigger_px_type).omit_if_absent();
  r.field(&AlgoOrderRequest::tp_trigger_px).codec<serde::OptionalDecimalText>().skip_if_empty();
  r.field(&AlgoOrderRequest::tp_ord_px).codec<serde::OptionalDecimalText>().skip_if_empty();
  r.field(&AlgoOrderRequest::tp_trigger_px_type).omit_if_absent();
  r.field(&AlgoOrderRequest::sl_trigger_px).codec<serde::OptionalDecimalText>().skip_if_empty();
  r.field(&AlgoOrderRequest::sl_ord_px).codec<serde::OptionalDecimalText>().skip_if_empty();
  r.field(&AlgoOrderRequest::sl_trigger_px_type).omit_if_absent();
  r.field(&AlgoOrderRequest::callback_ratio).codec<serde::OptionalDecimalText>().skip_if_empty();
  r.field(&AlgoOrderRequest::callback_spread)
      .codec<serde::OptionalDecimalText>()
      .skip_if_empty();
  r.field(&AlgoOrderRequest::active_px).codec<serde::OptionalDecimalText>().skip_if_empty();
}

void serde_record(serde::RecordBuilder<WsOrderRequest>& r) {
  r.name("WsOrderRequest").rename_all(serde::RenameRule::Camel);
  r.field(&WsOrderRequest::ccy).omit_if_absent();
  r.field(&WsOrderRequest::cl_ord_id).omit_if_absent();
  r.field(&WsOrderRequest::inst_id_code).omit_if_absent();
  r.field(&WsOrderRequest::pos_side).omit_if_absent();
  r.field(&WsOrderRequest::px).codec<serde::OptionalDecimalText>().skip_if_empty();
  r.field(&WsOrderRequest::reduce_only).omit_if_absent();
  r.field(&WsOrderRequest::sz).codec<serde::DecimalTextStrict>();
  r.field(&WsOrderRequest::tgt_ccy).omit_if_absent();
}

void serde_record(serde::RecordBuilder<WsCancelRequest>& r) {
  r.name("WsCancelRequest").rename_all(serde::RenameRule::Camel);
  r.field(&WsCancelRequest::cl_ord_id).omit_if_absent();
  r.field(&WsCancelRequest::inst_id_code).omit_if_absent();
  r.field(&WsCancelRequest::ord_id).omit_if_absent();
}

std::optional<std::int64_t> parse_i64_text(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view digits = text;
  bool negative = false;
  if (digits.front() == '+' || digits.front() == '-') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Read with the sign so that the smallest value fits.
  std::string signed_text = negative ? "-" + std::string(digits) : std::string(digits);
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(signed_text.data(), signed_text.data() + signed_text.size(), value);
  if (ec != std::errc{} || end != signed_text.data() + signed_text.size()) return std::nullopt;
  return value;
}

std::optional<CandleRow> read_candle_row(const std::vector<std::string>& row) {
  if (row.size() < 8) return std::nullopt;
  auto ts = parse_i64_text(row[0]);
  if (!ts) return std::nullopt;
  CandleRow out;
  out.ts = *ts;
  Decimal* targets[] = {&out.open, &out.high, &out.low, &out.close, &out.volume};
  for (std::size_t i = 0; i < 5; ++i) {
    auto value = Decimal::parse(row[i + 1]);
    if (!value) return std::nullopt;
    *targets[i] = *value;
  }
  auto quote = Decimal::parse(row[7]);
  if (!quote) return std::nullopt;
  out.quote_volume = *quote;
  out.confirmed = row.size() > 8 && row[8] == "1";
  return out;
}

std::expected<std::vector<Level>, std::string> parse_levels(const std::vector<LevelRow>& rows,
                                                            std::string_view missing_px,
                                                            std::string_view missing_sz) {
  std::vector<Level> out;
  out.reserve(rows.size());
  static const std::string kEmpty;
  for (const LevelRow& row : rows) {
    auto px = Decimal::parse(row.empty() ? kEmpty : row[0]);
    if (!px) return std::unexpected(std::string(missing_px));
    auto sz = Decimal::parse(row.size() < 2 ? kEmpty : row[1]);
    if (!sz) return std::unexpected(std::string(missing_sz));
    out.emplace_back(*px, *sz);
  }
  return out;
}

}  // namespace vantrell::exchanges::okx::records
