// The calculators' number texts and the reading of typed numbers, by hand.
#include <gtest/gtest.h>

#include "calculators/calc_number_text.h"
#include "core/typed_input.h"

namespace ondrel::calculators {
namespace {

TEST(CalcFixed, DecimalsAndSignificantDigits) {
  struct Case {
    long double value;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {0.5L, 14, "0,50000000000000"},
      {123.456L, 2, "123,46"},
      {2.5L, 0, "3"},  // halves away from zero
      {-2.5L, 0, "-3"},
      {0.0006L, 3, "0,001"},
      {-0.0000001L, 3, "0,000"},  // no sign on a zero
      {2.5e-20L, 19, "0,0000000000000000000"},
      // 1/3 keeps 18 significant digits; the 19th decimal prints as 0.
      {1.0L / 3, 19, "0,3333333333333333330"},
      {12345678901234567890.0L, 2, "1,23456789012345679E19"},
      {7.0L, 14, "7,00000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalcFixed(c.value, c.decimals, ','), c.expected) << c.expected;
  }
}

TEST(CalcGeneral, ShortestText) {
  struct Case {
    long double value;
    const char* expected;
  };
  const Case cases[] = {
      {0.125L, "0,125"},
      {2.0L, "2"},
      {-0.25L, "-0,25"},
      {0.00001L, "0,00001"},
      {1e-6L, "1E-6"},
      {1.5e-6L, "1,5E-6"},
      {123456789012345678.0L, "123456789012345678"},
      {1e18L, "1E18"},
      {1.0L / 3, "0,333333333333333333"},
      {0.0L, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(CalcGeneral(c.value, ','), c.expected) << c.expected;
}

TEST(TypedNumber, RealsAcceptEitherSeparator) {
  EXPECT_EQ(ParseTypedNumber("1.5"), 1.5L);
  EXPECT_EQ(ParseTypedNumber("1,5"), 1.5L);
  EXPECT_EQ(ParseTypedNumber("  -2"), -2.0L);
  EXPECT_EQ(ParseTypedNumber("1e3"), 1000.0L);
  EXPECT_EQ(ParseTypedNumber(".5"), 0.5L);
  for (const char* bad : {"", " ", "-", "abc", "1.5.2", "inf", "nan", "0x10", "1e", "1,5,0"}) {
    EXPECT_FALSE(ParseTypedNumber(bad).has_value()) << bad;
  }
}

TEST(TypedNumber, IntegersAreWholeAnd32Bit) {
  EXPECT_EQ(ParseTypedInteger("12"), 12);
  EXPECT_EQ(ParseTypedInteger(" +5"), 5);
  EXPECT_EQ(ParseTypedInteger("-3"), -3);
  EXPECT_EQ(ParseTypedInteger("0002147483647"), 2147483647);
  for (const char* bad : {"", "12.0", "1e3", "2147483648", "99999999999", "abc", "-"}) {
    EXPECT_FALSE(ParseTypedInteger(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace ondrel::calculators
