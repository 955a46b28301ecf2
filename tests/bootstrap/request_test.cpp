#include <gtest/gtest.h>

#include <numeric>

#include "bootstrap/bootstrap_request.h"

namespace ondrel::bootstrap {
namespace {

TEST(BootstrapQuantileTest, TwoThousandSamplesAtFivePercentTakeThe1900thValue) {
  // 2000 * (1 - 0.05) = 1900 exactly: the 1900th smallest, with no trace of its
  // neighbours.
  const QuantileIndex q = QuantileIndexOf(2000, ReadAlpha("0.05"));
  EXPECT_EQ(q.l, 1900);
  EXPECT_EQ(q.g, 0);
  std::vector<Extended> values(2000);
  std::iota(values.begin(), values.end(), 1.0L);  // s_i = i
  EXPECT_EQ(BootstrapQuantile(values, ReadAlpha("0.05")), 1900.0L);
}

TEST(BootstrapQuantileTest, FractionalIndexInterpolates) {
  // 10 * 0.95 = 9.5: halfway between s_9 = 90 and s_10 = 100.
  std::vector<Extended> values;
  for (int i = 1; i <= 10; ++i) values.push_back(10.0L * i);
  EXPECT_NEAR(static_cast<double>(BootstrapQuantile(values, 0.05L)), 95.0, 1e-12);
  // 7 * 0.9 = 6.3: 0.7 * s_6 + 0.3 * s_7 = 0.7 * 60 + 0.3 * 70 = 63.
  values.resize(7);
  EXPECT_NEAR(static_cast<double>(BootstrapQuantile(values, 0.1L)), 63.0, 1e-12);
}

TEST(BootstrapSettingsTest, SamplesAreRefusedWhenUnusable) {
  struct Case {
    const char* text;
    Extended alpha;
    bool accepted;
    const char* messagePart;
  };
  const Case cases[] = {
      {"2000", 0.05L, true, ""},
      {" 500 ", 0.05L, true, ""},
      {"abc", 0.05L, false, "inválido"},
      {"", 0.05L, false, "inválido"},
      {"2.5", 0.05L, false, "inválido"},
      {"0", 0.05L, false, "pelo menos 1"},
      {"-3", 0.05L, false, "pelo menos 1"},
      {"2000000", 0.05L, false, "no máximo"},
      // Below 1/alpha = 20 no probability can fall between 0 and 0.05.
      {"1", 0.05L, false, "pelo menos 20 reamostragens"},
      {"19", 0.05L, false, "pelo menos 20 reamostragens"},
      {"20", 0.05L, true, ""},
      // With alpha 0.95, 1/alpha rounds up to 2, but the quantile index B * 0.05
      // reaches 1 only at B = 20.
      {"19", 0.95L, false, "pelo menos 20 reamostragens"},
      {"20", 0.95L, true, ""},
      // With alpha 0.9999 the quantile index B * 0.0001 reaches 1 at B = 10000.
      {"9999", 0.9999L, false, "pelo menos 10000 reamostragens"},
      {"10000", 0.9999L, true, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto b = ReadSamples(c.text, c.alpha, &error);
    EXPECT_EQ(b.has_value(), c.accepted) << c.text;
    if (!c.accepted) {
      EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.text << ": " << error;
    }
  }
}

TEST(BootstrapSettingsTest, SmallestSamples) {
  EXPECT_EQ(SmallestSamples(ReadAlpha("0.05")), 20);       // 1/0.05
  EXPECT_EQ(SmallestSamples(ReadAlpha("0.01")), 100);      // 1/0.01
  EXPECT_EQ(SmallestSamples(ReadAlpha("0.03")), 34);       // 1/0.03 = 33.3
  EXPECT_EQ(SmallestSamples(ReadAlpha("0.0001")), 10000);  // 1/0.0001
  EXPECT_EQ(SmallestSamples(ReadAlpha("0.5")), 2);         // 2 * 0.5 = 1
}

TEST(BootstrapSettingsTest, AlphaAndDecimals) {
  EXPECT_EQ(ReadAlpha("0.01"), 0.01L);
  EXPECT_EQ(ReadAlpha("0,1"), 0.1L);
  EXPECT_EQ(ReadAlpha("x"), 0.05L);    // unreadable: the default
  EXPECT_EQ(ReadAlpha("0"), 1e-4L);    // below the floor
  EXPECT_EQ(ReadAlpha("1"), 0.9999L);  // above the ceiling
  EXPECT_EQ(ReadDecimals("2"), 2);
  EXPECT_EQ(ReadDecimals("abc"), 6);  // unreadable: the default
  EXPECT_FALSE(ReadDecimals("-1").has_value());
  EXPECT_FALSE(ReadDecimals("40").has_value());
}

}  // namespace
}  // namespace ondrel::bootstrap
