// Randomised identities over many values (fixed seed, so failures reproduce).
#include <gtest/gtest.h>

#include <random>

#include "base/decimal/decimal.h"

namespace vantrell {
namespace {

class DecimalProperty : public ::testing::Test {
 protected:
  // A value with up to `bits` bits of mantissa, a scale up to `max_scale` and either sign.
  Decimal random(int bits, std::uint32_t max_scale) {
    Decimal::u128 m = (Decimal::u128{rng_()} << 64) | rng_();
    m >>= 128 - std::uniform_int_distribution<int>(1, bits)(rng_);
    std::uint32_t scale = std::uniform_int_distribution<std::uint32_t>(0, max_scale)(rng_);
    return *Decimal::from_mantissa(m, scale, rng_() % 2 == 0);
  }
  std::mt19937_64 rng_{20240611};
};

TEST_F(DecimalProperty, TextRoundTripsAndScaleDoesNotChangeIdentity) {
  for (int i = 0; i < 5000; ++i) {
    Decimal a = random(96, 28);
    auto back = Decimal::from_str(a.to_string());
    ASSERT_TRUE(back.has_value()) << a;
    EXPECT_TRUE(back->same_repr(a)) << a;
    Decimal wider = a.rescale(28);
    EXPECT_EQ(wider, a) << a << " vs " << wider;
    EXPECT_EQ(wider.hash(), a.hash()) << a;
    EXPECT_EQ(a.normalize(), a);
  }
}

TEST_F(DecimalProperty, ExactArithmeticUndoes) {
  for (int i = 0; i < 5000; ++i) {
    Decimal a = random(60, 10);
    Decimal b = random(30, 10);
    Decimal back = (a + b) - b;
    EXPECT_EQ(back, a) << a << " " << b;
    EXPECT_EQ(back.scale(), std::max(a.scale(), b.scale()));
    if (!b.is_zero()) {
      // The product is exact, so dividing it back gives a at its own scale.
      Decimal q = (a * b) / b;
      EXPECT_TRUE(q.same_repr(a) || (a.is_zero() && q.is_zero())) << a << " " << b << " " << q;
      Decimal r = a % b;
      Decimal t = a.checked_div_rounded(b, 0, RoundingMode::TowardZero).value();
      EXPECT_EQ(t * b + r, a) << a << " " << b;
      EXPECT_LT(r.abs(), b.abs());
    }
  }
}

TEST_F(DecimalProperty, OrderAgreesWithSubtractionAndDoubles) {
  for (int i = 0; i < 5000; ++i) {
    Decimal a = random(96, 28);
    Decimal b = i % 2 ? random(96, 28) : a.rescale(a.scale() + 1) + Decimal::with_scale(1, 28);
    int c = Decimal::compare(a, b);
    auto diff = a.checked_sub(b);
    if (diff && !diff->is_zero()) {
      EXPECT_EQ(c, diff->is_sign_negative() ? -1 : 1) << a << " vs " << b;
    }
    if (c < 0) {
      EXPECT_LE(a.to_f64(), b.to_f64()) << a << " vs " << b;
    }
  }
}

TEST_F(DecimalProperty, FloorAndCeilToStepBracketTheValue) {
  for (int i = 0; i < 5000; ++i) {
    Decimal a = random(60, 12);  // keeps a / step and its multiple within 96 bits
    Decimal step = random(20, 8).abs();
    if (step.is_zero()) continue;
    Decimal lo = a.floor_to_step(step);
    Decimal hi = a.ceil_to_step(step);
    EXPECT_LE(lo, a);
    EXPECT_GE(hi, a);
    EXPECT_LT(a - lo, step) << a << " step " << step;
    EXPECT_TRUE((lo % step).is_zero());
    EXPECT_TRUE(hi == lo || hi - lo == step) << a << " step " << step;
  }
}

}  // namespace
}  // namespace vantrell
