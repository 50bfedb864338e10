#include "exchanges/bitrue/records/market.h"

#include <vector>

#include "base/serde/serde.h"

namespace vantrell::exchanges::bitrue::records {

namespace {

using Unexpected = std::unexpected<SerdeError>;

std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(sep, start);
    parts.push_back(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

template <class T>
std::expected<T, SerdeError> read(const JsonValue& tick) {
  return from_json_value<T>(tick);
}

DecodeResult decode(const std::optional<std::string>& channel, const std::optional<JsonValue>& tick,
                    bool futures) {
  if (!channel || !tick) return std::nullopt;
  auto ch = parse_market_channel(*channel);
  if (!ch) return std::nullopt;
  switch (ch->kind) {
    case ChannelKind::Depth: {
      auto d = read<WsDepth>(*tick);
      if (!d) return Unexpected(d.error());
      return WsMarketEvent(DepthEvent{std::move(ch->symbol), std::move(*d)});
    }
    case ChannelKind::Trades: {
      if (!futures) return std::nullopt;
      auto t = read<WsTradeWrapper>(*tick);
      if (!t) return Unexpected(t.error());
      return WsMarketEvent(TradesEvent{std::move(ch->symbol), std::move(t->data)});
    }
    case ChannelKind::Ticker: {
      if (!futures) return std::nullopt;
      auto t = read<WsTicker>(*tick);
      if (!t) return Unexpected(t.error());
      return WsMarketEvent(TickerEvent{std::move(ch->symbol), std::move(*t)});
    }
    case ChannelKind::Kline: {
      if (!futures) return std::nullopt;
      auto k = read<WsKline>(*tick);
      if (!k) return Unexpected(k.error());
      return WsMarketEvent(KlineEvent{std::move(ch->symbol), std::move(ch->period), std::move(*k)});
    }
  }
  return std::nullopt;
}

}  // namespace

serde::Status PriceQtyLevels::read_typed(serde::Deserializer& de, const serde::Token& t,
                                         std::vector<PriceQty>& out) const {
  constexpr std::string_view kList = "a sequence of [price, qty, ...] arrays";
  constexpr std::string_view kLevel = "[price, qty, ...]";
  static const serde::DecimalStrict strict;
  out.clear();
  if (t.tok != serde::Tok::SeqBegin)
    return Unexpected(SerdeError::invalid_type(serde::describe(t), kList));
  for (;;) {
    auto level = de.next(nullptr);
    if (!level) return Unexpected(level.error());
    if (level->tok == serde::Tok::End) return {};
    if (level->tok != serde::Tok::SeqBegin) {
      return Unexpected(SerdeError::invalid_type(serde::describe(*level), kLevel));
    }
    PriceQty pq;
    std::size_t n = 0;
    for (;; ++n) {
      auto item = de.next(nullptr);
      if (!item) return Unexpected(item.error());
      if (item->tok == serde::Tok::End) break;
      if (n < 2) {
        if (auto st = strict.read_typed(de, *item, n == 0 ? pq.price : pq.qty); !st) return st;
      } else if (auto st = de.skip(*item); !st) {
        return st;
      }
    }
    if (n < 2) return Unexpected(SerdeError::invalid_length(n, kLevel));
    out.push_back(pq);
  }
}

void PriceQtyLevels::write_typed(serde::Serializer& s, const std::vector<PriceQty>& v) const {
  s.seq_begin(v.size(), serde::SeqKind::Seq);
  for (const auto& pq : v) {
    s.element();
    s.seq_begin(2, serde::SeqKind::Seq);
    s.element();
    s.string(pq.price.to_string());
    s.element();
    s.string(pq.qty.to_string());
    s.seq_end();
  }
  s.seq_end();
}

std::optional<MarketChannel> parse_market_channel(std::string_view channel) {
  auto parts = split(channel, '_');
  if (parts.size() < 2 || parts[0] != "market") return std::nullopt;
  std::size_t at = 1;
  if (parts[1] == "e") at = 2;
  if (at >= parts.size()) return std::nullopt;
  MarketChannel out;
  out.symbol = std::string(parts[at]);
  std::vector<std::string_view> rest(parts.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                     parts.end());
  using V = std::vector<std::string_view>;
  if (rest == V{"depth", "step0"} || rest == V{"simple", "depth", "step0"}) {
    out.kind = ChannelKind::Depth;
  } else if (rest == V{"trade", "ticker"}) {
    out.kind = ChannelKind::Trades;
  } else if (rest == V{"ticker"}) {
    out.kind = ChannelKind::Ticker;
  } else if (rest.size() == 2 && rest[0] == "kline") {
    out.kind = ChannelKind::Kline;
    out.period = std::string(rest[1]);
  } else {
    return std::nullopt;
  }
  return out;
}

std::expected<Envelope, SerdeError> read_bitrue_envelope(std::string_view text) {
  return from_json<Envelope>(text);
}

DecodeResult decode_spot_market_frame(const std::optional<std::string>& channel,
                                      const std::optional<JsonValue>& tick) {
  return decode(channel, tick, false);
}

DecodeResult decode_futures_market_frame(const std::optional<std::string>& channel,
                                         const std::optional<JsonValue>& tick) {
  return decode(channel, tick, true);
}

}  // namespace vantrell::exchanges::bitrue::records
