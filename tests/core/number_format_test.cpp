#include "core/number_format.h"

#include <gtest/gtest.h>

#include <string>

namespace ondrel {
namespace {

// Every expected text below was worked out by hand from the format's definition.

TEST(FormatInteger, RightAlignsAndGrows) {
  EXPECT_EQ(FormatInteger(5, 4), "   5");
  EXPECT_EQ(FormatInteger(-12, 4), " -12");
  EXPECT_EQ(FormatInteger(0, 1), "0");
  EXPECT_EQ(FormatInteger(123456, 4), "123456");
}

struct FixedCase {
  long double value;
  int width;
  int decimals;
  const char* expected;
};

TEST(FormatFixed, TableOfCases) {
  const FixedCase cases[] = {
      {3.14159L, 10, 3, "     3.142"},
      {0.0L, 8, 2, "    0.00"},
      {2.5L, 4, 0, "   3"},         // halves go away from zero
      {-2.5L, 6, 0, "    -3"},
      {0.125L, 6, 2, "  0.13"},      // exact binary tie
      {1.005, 6, 2, "  1.00"},       // the double 1.005 lies below the tie
      {-0.001L, 6, 2, "  0.00"},     // a zero result carries no sign
      {999.996L, 7, 2, "1000.00"},   // carry into a new digit
      {12345.678L, 4, 1, "12345.7"}, // longer than the width
      {-1234.5L, 10, 4, "-1234.5000"},
      {42.0L, 5, 0, "   42"},
      {1e-6L, 12, 6, "    0.000001"},
      {1e36L, 10, 2, " 1.0E+0036"},  // beyond 6.6e35: exponent form of the width
      {7e35L, 12, 2, " 7.000E+0035"},
      {1e-36L, 10, 3, " 1.0E-0036"}, // decimal exponent below -35
      {-3e-40L, 11, 3, "-3.00E-0040"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.expected)
        << "value " << static_cast<double>(c.value) << " " << c.width << ":" << c.decimals;
  }
}

TEST(FormatExponent, TableOfCases) {
  const FixedCase cases[] = {
      {1234.5678L, 18, 0, " 1.234567800E+0003"},
      {-0.00012345L, 10, 0, "-1.2E-0004"},
      {0.0L, 17, 0, " 0.00000000E+0000"},
      {9.99999999999L, 10, 0, " 1.0E+0001"},  // rounding carries into the exponent
      {1e99L, 10, 0, " 1.0E+0099"},
      {999999999.0L, 10, 0, " 1.0E+0009"},
      {-5e-300L, 12, 0, "-5.000E-0300"},
      {2.5L, 8, 0, " 2.5E+0000"},             // widths below 10 print as 10
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatExponent(c.value, c.width), c.expected) << static_cast<double>(c.value);
  }
}

struct GeneralCase {
  long double value;
  char separator;
  const char* expected;
};

TEST(GeneralNumberText, TableOfCases) {
  const GeneralCase cases[] = {
      {0.0L, '.', "0"},
      {1.5L, '.', "1.5"},
      {1.5L, ',', "1,5"},
      {-2.0L, '.', "-2"},
      {100.0L, '.', "100"},
      {0.1, '.', "0.1"},                       // the double nearest 0.1
      {1.0L / 3.0L, '.', "0.333333333333333"},
      {2.0L / 3.0L, '.', "0.666666666666667"},
      {1.5e-6L, '.', "1.5E-6"},
      {-1.5e-7L, ',', "-1,5E-7"},
      {1e-5L, '.', "0.00001"},
      {0.000012345L, '.', "0.000012345"},
      {123456789012345.0L, '.', "123456789012345"},
      {1e15L, '.', "1E15"},
      {1234567890123456.0L, '.', "1.23456789012346E15"},
      {999999999999999.9L, '.', "1E15"},      // rounds up into scientific notation
      {1e20L, '.', "1E20"},
      {-12.25L, ',', "-12,25"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GeneralNumberText(c.value, c.separator), c.expected) << static_cast<double>(c.value);
  }
}

}  // namespace
}  // namespace ondrel
