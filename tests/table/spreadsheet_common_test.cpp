/*
 * Checks the conversions shared by spreadsheet reading and writing: numbers to text and back, XML
 * escaping, dates as text and as Excel serials, and the recognition of date formats. Days are
 * counted from 1899-12-30, and the date tests move between that count, displayed text and the
 * serials of both Excel date systems. Most checks are tables of inputs with expected results
 * worked out by hand.
 */
#include "table/spreadsheet_common.h"

#include <gtest/gtest.h>

#include <limits>

#include "table/xlsx_import.h"

namespace ondrel {
namespace {

// Plain digits give way to an exponent at 1E15 and for the millionths: 0,00001 is written out,
// 1,5E-6 is not. The exponent has no plus sign or padding zeros.
TEST(SpreadsheetNumberText, ShortestRoundTripWithTheGivenSeparator) {
  // Expected texts written by hand from the decimal value of each double; 0.1 + 0.2
  // is the textbook double 0.30000000000000004.
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {2.5, "2,5"},       {0.1 + 0.2, "0,30000000000000004"},
      {100, "100"},       {-0.001, "-0,001"},
      {1e-5, "0,00001"},  {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},     {1e20, "1E20"},
      {1.5e-6, "1,5E-6"}, {-2.5e-7, "-2,5E-7"},
      {0.0, "0"},         {1234567.125, "1234567,125"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.v, ','), c.text) << c.v;
  EXPECT_EQ(NumberText(2.5, '.'), "2.5");
  EXPECT_EQ(NumberText(std::numeric_limits<double>::quiet_NaN(), ','), "NaN");
}

// Commas simply become points, so 1.234,5 turns into 1.234.5 and fails; group separators are not
// understood here. Infinity and hexadecimal, which strtod would take, are refused.
TEST(SpreadsheetNumberText, ParsesAsNumberAfterCommaToPoint) {
  const struct {
    const char* text;
    bool parses;
    double v;
  } cases[] = {
      {"1,5", true, 1.5},    {" 2.25 ", true, 2.25}, {"-3", true, -3},  {"1e3", true, 1000},
      {"1.234,5", false, 0}, {"abc", false, 0},      {"", false, 0},    {"1,2,3", false, 0},
      {"inf", false, 0},     {"0x10", false, 0},     {"12a", false, 0},
  };
  for (const auto& c : cases) {
    // A value no case expects, so a success that stored nothing would show.
    double v = -99;
    EXPECT_EQ(ParsesAsNumber(c.text, v), c.parses) << c.text;
    if (c.parses) {
      EXPECT_DOUBLE_EQ(v, c.v) << c.text;
    }
  }
}

TEST(SpreadsheetText, XmlEscapeInTheGivenOrder) {
  EXPECT_EQ(XmlEscape("a<b"), "a&lt;b");
  // The ampersand has to be escaped first, or the ones added for the other characters would be
  // escaped again.
  EXPECT_EQ(XmlEscape("&lt; \"x\" 'y' >"), "&amp;lt; &quot;x&quot; &apos;y&apos; &gt;");
  // The explicit length carries the string past its embedded NUL. Control characters that XML 1.0
  // cannot hold are dropped; tab and line feed stay.
  EXPECT_EQ(XmlEscape(std::string("a\0b\x01\x0B\tc\n", 8)), "ab\tc\n");
}

TEST(SpreadsheetDates, TextsAndExcelSerials) {
  // 2024-03-15 is Excel serial 45366 (2024-01-01 = 45292, plus 31 + 29 + 14 days).
  const SheetLocale loc;
  EXPECT_EQ(DateText(45366, loc), "15/03/2024");
  EXPECT_EQ(DateTimeText(45366.5, loc), "15/03/2024 12:00:00");
  // This variant leaves the time out when the value is a whole day.
  EXPECT_EQ(DateTimeValueText(45366, loc), "15/03/2024");
  EXPECT_EQ(DateTimeValueText(45366 + (12 * 60 + 30) / 1440.0, loc), "15/03/2024 12:30:00");
  // A fraction a hair under a whole second still shows that second.
  EXPECT_EQ(DateTimeText(45366 + 59.0 / 86400 - 1e-10, loc), "15/03/2024 00:00:59");
  EXPECT_EQ(DateText(45366, SheetLocale{',', '-', '.'}), "15-03-2024");
  double days = 0;
  ASSERT_TRUE(ParseDateTimeText("15/03/2024 12:30", days));
  EXPECT_DOUBLE_EQ(days, 45366 + 750.0 / 1440);
  ASSERT_TRUE(ParseDateTimeText("2024-03-15T12:30:00", days));
  EXPECT_DOUBLE_EQ(days, 45366 + 750.0 / 1440);
  EXPECT_FALSE(ParseDateTimeText("31/02/2024", days));
  EXPECT_FALSE(ParseDateTimeText("29/02/2023", days));
  EXPECT_FALSE(ParseDateTimeText("15/03/24", days));
  // 1900 system: serial 1 is 1900-01-01 (day 2 after 1899-12-30); serial 61 is
  // 1900-03-01 in both counts; below 1 a time of day alone. 1904 system: serial 0
  // is 1904-01-01, 1462 days later.
  EXPECT_EQ(ExcelSerialToDays(1, false), 2);
  // Excel counts a 1900-02-29 that never existed as serial 60, so serials from 1 to 59 are one
  // behind the day count and those from 61 agree with it.
  EXPECT_EQ(ExcelSerialToDays(59, false), 60);
  EXPECT_EQ(ExcelSerialToDays(61, false), 61);
  EXPECT_EQ(ExcelSerialToDays(0.5, false), 0.5);
  EXPECT_EQ(ExcelSerialToDays(0, true), 1462);
  double serial = -1;
  EXPECT_TRUE(DaysToExcelSerial(2, serial));
  EXPECT_EQ(serial, 1);
  EXPECT_TRUE(DaysToExcelSerial(45366.25, serial));
  EXPECT_EQ(serial, 45366.25);
  EXPECT_TRUE(DaysToExcelSerial(0.75, serial));
  EXPECT_EQ(serial, 0.75);
  // Taking one off would give 0.5, which already means noon with no date, so the conversion fails.
  EXPECT_FALSE(DaysToExcelSerial(1.5, serial));  // 1899-12-31 12:00
  EXPECT_FALSE(DaysToExcelSerial(-400, serial));
}

TEST(SpreadsheetDates, NumberFormatCodesThatShowDates) {
  const struct {
    const char* code;
    bool date;
  } cases[] = {
      {"dd/mm/yyyy", true},
      {"[$-416]d\\ mmmm\\ yyyy", true},
      {"hh:mm:ss", true},
      {"[h]:mm", true},
      {"0.00", false},
      {"General", false},
      {"#,##0.00 \"dias\"", false},
      {"[Red]0.00;[Blue]-0.00", false},
      {"0.00E+00", false},
      {"\"ano\" 0", false},
  };
  // Letters inside quotes or in a colour such as [Red] do not make a date, but the bracketed hours
  // of [h]:mm do.
  for (const auto& c : cases) EXPECT_EQ(IsDateFormatCode(c.code), c.date) << c.code;
  // _x005F_ is an escaped underscore; the x after it stays plain text.
  EXPECT_EQ(DecodeOoxmlEscapes("a_x000D_b_x005F_x"), "a\rb_x");
}

}  // namespace
}  // namespace ondrel
