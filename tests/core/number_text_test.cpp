#include "core/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "support/comma_locale.h"

namespace ondrel {
namespace {

using testing::CommaLocale;

// The C library's own text in the "C" locale: an independent reference for the
// formatter, which must give the same bytes whatever locale is in force.
std::string CText(const char* format, long double value, int precision) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "C");
  std::string buffer(6000, '\0');  // an 80-bit value has up to 4933 integer digits
  const int n = std::snprintf(buffer.data(), buffer.size(), format, precision, value);
  std::setlocale(LC_NUMERIC, saved.c_str());
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

struct TypedCase {
  const char* text;
  std::optional<long double> expected;
};

void CheckReaders() {
  const TypedCase typed[] = {
      {"3,24", 3.24L},   {"3.24", 3.24L}, {"  -0,5 ", -0.5L}, {"+2", 2.0L},  {"1e-3", 0.001L},
      {"1,5E2", 150.0L}, {",5", 0.5L},    {"5,", 5.0L},       {"1,5,3", {}}, {"1.5,3", {}},
      {"1.000,5", {}},   {"", {}},        {"-", {}},          {"inf", {}},   {"nan", {}},
      {"0x10", {}},      {"1e99999", {}}, {"3 24", {}},       {"3,24a", {}}, {"e5", {}},
  };
  for (const TypedCase& c : typed) {
    SCOPED_TRACE(c.text);
    const auto v = ParseTypedNumber(c.text);
    ASSERT_EQ(v.has_value(), c.expected.has_value());
    if (v) {
      EXPECT_EQ(*v, *c.expected);
    }
  }
  // The invariant reader takes the point only, in double and in Extended.
  EXPECT_EQ(ParseInvariantNumber("3.24"), 3.24);
  EXPECT_FALSE(ParseInvariantNumber("3,24"));
  EXPECT_EQ(ParseInvariantNumber("1e-400"), 0.0);
  EXPECT_FALSE(ParseInvariantNumber("1e400"));
  EXPECT_EQ(ParseInvariantExtended("0.01"), 0.01L);
  EXPECT_EQ(ParseInvariantExtended("1e400"), 1e400L);

  EXPECT_EQ(ParseWholeNumber(" 42 "), 42);
  EXPECT_EQ(ParseWholeNumber("+7"), 7);
  EXPECT_EQ(ParseWholeNumber("-9223372036854775808"), std::numeric_limits<long long>::min());
  EXPECT_FALSE(ParseWholeNumber("9223372036854775808"));
  EXPECT_FALSE(ParseWholeNumber("+-1"));
  EXPECT_FALSE(ParseWholeNumber("1.0"));
  EXPECT_FALSE(ParseWholeNumber("1,0"));
  EXPECT_FALSE(ParseWholeNumber(""));
}

void CheckWriters() {
  const long double values[] = {0.0L,   1.0L / 3, -2.5L, 1e20L,       123456789.0L, 9.9999L,
                                1e-4L,  1e-5L,    0.1L,  6.02214e23L, -1e-300L,     42.0L,
                                0.125L, 1e4931L,  3.24L, -7.5e-7L};
  for (const long double v : values) {
    SCOPED_TRACE(CText("%.*Lg", v, 21));
    for (const int p : {1, 3, 6, 17, 21}) {
      EXPECT_EQ(GeneralText(v, p), CText("%.*Lg", v, p));
      EXPECT_EQ(GeneralText(v, p, true), CText("%#.*Lg", v, p));
    }
    EXPECT_EQ(FixedDigits(v, 30), CText("%.*Lf", std::fabs(v), 30));
    const DecimalDigits d = ScientificDigits(v, 25);
    std::string sci = CText("%.*Le", std::fabs(v), 25);
    sci.erase(1, 1);  // the point
    EXPECT_EQ(sci.substr(0, 26), d.digits);
    EXPECT_EQ(std::stoi(sci.substr(sci.find('e') + 1)), d.exponent);
  }
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(1e21), "1e+21");
  EXPECT_EQ(FixedText(-0.5, 2), "-0.50");
  EXPECT_EQ(FixedText(1234.5678, 2), "1234.57");

  // The report formats, worked out by hand: the point is theirs whatever the locale,
  // and the general text takes the separator it is given.
  EXPECT_EQ(FormatFixed(3.14159L, 10, 3), "     3.142");
  EXPECT_EQ(FormatFixed(-1234.5L, 10, 4), "-1234.5000");
  EXPECT_EQ(FormatExponent(12345.678L, 12), " 1.235E+0004");
  EXPECT_EQ(GeneralNumberText(1.5L), "1.5");
  EXPECT_EQ(GeneralNumberText(1.5L, ','), "1,5");
  EXPECT_EQ(GeneralNumberText(-0.000012L, ','), "-0,000012");
  EXPECT_EQ(GeneralNumberText(1.5e20L, ','), "1,5E20");
}

TEST(NumberText, ReadsAndWritesInTheCLocale) {
  CheckReaders();
  CheckWriters();
}

// The desktop program runs with the user's locale in the C library; a reader or writer
// that asks the C library for its decimal point fails here.
TEST(NumberText, ReadsAndWritesTheSameUnderACommaLocale) {
  const CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma is generated here";
  CheckReaders();
  CheckWriters();
}

// Cells of a delimited text take "." or "," as the decimal mark. Each must read as the
// general parser (from_chars) reads the same text with "," made ".": short decimals
// take a shortcut, and the shortcut must give the very same double.
TEST(NumberText, DecimalMarkCellsReadAsTheGeneralParser) {
  std::vector<std::string> cells = {
      "0", "-0", "+0", "0,0", "-0,0", "12", "007", "1.5", "1,5", " -2,25 ", ".5", ",5", "5.", "5,",
      "-,5", "9007199254740992", "9007199254740993", "0.1", "0,3", "123456789.123456789",
      "1234567890123456789", "12345678901234567890", "0.0000000000000000001",
      "1e3", "1,5e-3", "2,5E+1", "1,000.5", "1.000,5", "1,2,3", "", " ", ".", ",", "-", "+",
      "abc", "1 2", "--1", "1e", "inf", "nan", "0x10", "NA", "1e999", "1e-400"};
  // Decimals of every length up to 19 digits, at every position of the mark.
  std::uint64_t x = 88172645463325252ull;
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    std::string digits = std::to_string(x % 10000000000000000000ull);
    digits = digits.substr(0, 1 + static_cast<std::size_t>(i % 19));
    const std::size_t at = static_cast<std::size_t>(x >> 40) % (digits.size() + 1);
    cells.push_back((i % 3 == 0 ? "-" : "") + digits.substr(0, at) + (i % 2 ? "," : ".") +
                    digits.substr(at));
  }
  for (const std::string& cell : cells) {
    std::string pointed = cell;
    for (char& c : pointed) {
      if (c == ',') c = '.';
    }
    const auto want = ParseInvariantNumber(pointed);
    const auto got = ParseDecimalMarkNumber(cell);
    ASSERT_EQ(got.has_value(), want.has_value()) << cell;
    if (!want) continue;
    EXPECT_EQ(*got, *want) << cell;
    EXPECT_EQ(std::signbit(*got), std::signbit(*want)) << cell;
  }
}

}  // namespace
}  // namespace ondrel
