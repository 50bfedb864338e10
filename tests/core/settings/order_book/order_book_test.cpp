#include <gtest/gtest.h>

#include "base/serde/serde.h"
#include "core/settings/order_book/order_book.h"

namespace {

using namespace vantrell::core::settings::order_book;
using vantrell::Format;

TEST(OrderBookSettings, DefaultRoundTripsInEveryFormat) {
  OrderBook book;
  book.exchange_overrides.emplace(ExchangeName::Okx, std::make_unique<OrderBook>());
  for (Format f : {Format::Yaml, Format::Ron}) {
    auto bytes = vantrell::to_bytes(f, book);
    ASSERT_TRUE(bytes);
    auto back = vantrell::from_bytes<OrderBook>(f, *bytes);
    ASSERT_TRUE(back) << back.error().to_string() << "\n" << *bytes;
    EXPECT_EQ(*back, book);
  }
}

}  // namespace
