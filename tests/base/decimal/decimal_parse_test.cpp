#include "base/decimal/decimal.h"

#include <gtest/gtest.h>

namespace vantrell {
namespace {

TEST(DecimalParse, Plain) { EXPECT_EQ(Decimal::from_str("1.50")->to_string(), "1.50"); }

}  // namespace
}  // namespace vantrell
