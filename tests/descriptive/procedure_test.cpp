/*
 * Tests the descriptive procedure from small hand-computed samples up to the batch program. Most
 * tests fill a DescriptiveRequest, run it over a table with RunDescriptive and search the returned
 * text for exact lines, so labels, spacing and \r\n line ends are part of what is checked.
 * Expected figures come from hand sums or from the R reference values. The batch test then
 * compares the program's output with the same calls made in process, and reads back the chart
 * files it writes. Changing the report's layout therefore means changing the strings here as well.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/number_format.h"
#include "descriptive/chart_points.h"
#include "descriptive/descriptive_request.h"
#include "descriptive/descriptive_run.h"
#include "support/descriptive_reference_values.h"
#include "descriptive/typed_sample.h"
#include "support/batch_process.h"

namespace ondrel::descriptive {
namespace {

using test::R;

// Gives the index of a column in the shared sample table, in the unsigned form that the request
// takes. The name must exist there, as the result is converted without a check.
std::size_t Col(const std::string& name) {
  return static_cast<std::size_t>(test::Samples().FindColumn(name));
}

// Restarts the search one byte after each hit, not after the whole match, so overlapping matches
// would be counted too. The tests use it to prove that a line appears an exact number of times,
// which a plain find can't show.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(TypedSample, HandComputedCases) {
  // 1, 2, 3, 4 by hand: M = 2.5, s^2 = 5/3, CV = 51.639778, skewness 0, kurtosis
  // m4/m2^2 = 2.5625/1.5625 = 1.64.
  const std::vector<Extended> v = {1, 2, 3, 4};
  const TypedSampleResult r = AnalyseTypedSample(v);
  EXPECT_EQ(r.mean, 2.5L);
  const std::string text = TypedSampleReport(v, r);
  // These lines pin the rounding to six decimals as well as the value: 5/3 prints as 1.666667. The
  // coefficient of variation is 100 * sqrt(5/3) / 2.5 = 51.639778.
  EXPECT_NE(text.find("Variância:                      1.666667\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Coeficiente variaçao:          51.639778\r\n"), std::string::npos);
  EXPECT_NE(text.find("Coef. de assimetria:            0.000000\r\n"), std::string::npos);
  EXPECT_NE(text.find("Coef. de Curtose:               1.640000\r\n"), std::string::npos);
  EXPECT_NE(
      text.find("         1.00000000         2.00000000         3.00000000         4.00000000\r\n"),
      std::string::npos);

  // Five equal values: k = 2, then h = 0 gives one class [x - 0.005, x + 0.005) with
  // all five values; grouped median and mode equal x.
  const TypedSampleResult eq = AnalyseTypedSample({7, 7, 7, 7, 7});
  // ASSERT, because the lines below index the first class and must not run on an empty list.
  ASSERT_EQ(eq.classes.size(), 1u);
  EXPECT_NEAR(static_cast<double>(eq.classes[0].lower), 6.995, 1e-15);
  EXPECT_NEAR(static_cast<double>(eq.classes[0].upper), 7.005, 1e-15);
  EXPECT_EQ(eq.classes[0].count, 5);
  EXPECT_NEAR(static_cast<double>(eq.median), 7, 1e-15);
  EXPECT_NEAR(static_cast<double>(eq.mode), 7, 1e-15);

  // One value: the lines that divide by n - 1 say "não definido".
  const TypedSampleResult one = AnalyseTypedSample({3.5L});
  const std::string t1 = TypedSampleReport({3.5L}, one);
  EXPECT_NE(t1.find("Variância:                  não definido\r\n"), std::string::npos) << t1;
  EXPECT_NE(t1.find("Média:                          3.500000\r\n"), std::string::npos);
  EXPECT_EQ(t1.find("nan"), std::string::npos);

  // 10,000 spread values: at most 100 classes, every value counted.
  std::vector<Extended> many(10000);
  // The power spreads the values unevenly, with gaps that widen as i grows, so the classes fill
  // very differently.
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = std::pow(static_cast<Extended>(i), 1.7L);
  const TypedSampleResult m = AnalyseTypedSample(many);
  EXPECT_LE(m.classes.size(), 100u);
  // Adding up the counts shows that no value is lost or counted twice at a class boundary,
  // including the largest value at the end of the last class.
  Extended total = 0;
  for (const TypedClass& c : m.classes) total += c.count;
  EXPECT_EQ(total, 10000);
}

TEST(Procedure, ByVariableLevelsInSortedOrder) {
  // g holds B, A, B, A, ... on 8 records and is empty on the rest: levels A then B,
  // four records each (means and variances from make_reference.R).
  DescriptiveRequest q;
  q.columns = {Col("a"), Col("g")};
  q.byColumn = Col("g");
  q.decimals = 6;
  const std::string text = RunDescriptive(test::Samples(), q);
  const auto a = text.find("Nível: A\r\n");
  const auto b = text.find("Nível: B\r\n");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  // The first record holds B, so A coming first shows that the levels are sorted and not listed as
  // they are met.
  EXPECT_LT(a, b);
  // Two sections in all: g is among the selected columns too, but as text it gets no analysis of
  // its own.
  EXPECT_EQ(Count(text, "by variável: g\r\n"), 2u);
  EXPECT_EQ(Count(text, "Variável  analisada a\r\n"), 2u);
  // The expected line is the label followed by the reference value formatted to 30 places with six
  // decimals, so a shift in the padding fails as surely as a wrong mean.
  EXPECT_NE(text.find("média aritmética amostral:     " + FormatFixed(R("a.levelA.mean"), 30, 6)),
            std::string::npos);
  EXPECT_NE(text.find("variância:                     " + FormatFixed(R("a.levelB.var"), 30, 6)),
            std::string::npos);
  EXPECT_NE(text.find("n:                             " + FormatInteger(4, 30)), std::string::npos);
}

TEST(Procedure, NumericLevelsUseTheDecimalSeparator) {
  Table t;
  t.AddNumericColumn("dose", {0.5, 1, 0.5, 1}, {0, 0, 0, 0});
  t.AddNumericColumn("y", {1, 2, 3, 4}, {0, 0, 0, 0});
  DescriptiveRequest q;
  q.columns = {1};
  q.byColumn = 0;
  q.decimalSeparator = ',';
  const std::string text = RunDescriptive(t, q);
  EXPECT_NE(text.find("Nível: 0,5\r\n"), std::string::npos);
  // A whole number is shown without a separator or decimals.
  EXPECT_NE(text.find("Nível: 1\r\n"), std::string::npos);
}

TEST(Procedure, LevelsInValueOrderWhateverTheirRecordOrder) {
  // Levels in ascending value, texts in byte order; empty, NaN and infinite cells are
  // no level; -0 and 0 are one level. The sums of each level tell which values it got.
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  Table t;
  // The flags in the second list mark empty cells: the last 0 is flagged, so that record belongs
  // to no level although its stored value would match one.
  t.AddNumericColumn("dose", {10, -2, 3.5, 0, -2, 10, nan, -0.0, 3.5, inf, 10, 0},
                     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  // Powers of two give each set of records a different sum, so a level's total shows exactly which
  // records it got. The records left out carry 64 (NaN), 512 (infinite) and 2048 (empty).
  t.AddNumericColumn("y", {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048},
                     std::vector<std::uint8_t>(12, 0));
  DescriptiveRequest q;
  q.columns = {1};
  q.byColumn = 0;
  q.decimals = 0;
  const std::string numbers = RunDescriptive(t, q);
  std::vector<std::size_t> at;
  for (const char* level : {"Nível: -2\r\n", "Nível: 0\r\n", "Nível: 3,5\r\n", "Nível: 10\r\n"}) {
    at.push_back(numbers.find(level));
    ASSERT_NE(at.back(), std::string::npos) << level << numbers;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << numbers;
  // The count rules out a fifth level, such as a separate one for -0, NaN or infinity.
  EXPECT_EQ(Count(numbers, "Nível: "), 4u);
  // -2: 2 + 16; 0 and -0: 8 + 128; 3.5: 4 + 256; 10: 1 + 32 + 1024.
  std::size_t from = 0;
  // Each search starts from the previous hit, so the sums must also appear in level order.
  for (const int sum : {18, 136, 260, 1057}) {
    from = numbers.find("soma total:                    " + FormatFixed(sum, 30, 0), from);
    EXPECT_NE(from, std::string::npos) << sum << numbers;
  }

  Table texts;
  // The pool is one run of bytes cut up by the lengths that follow: 1+1+1+2+1+1+1 = 8 bytes for
  // seven records. The literal is split because a "b" straight after \xA1 would be read as part of
  // the hex escape.
  const std::string pool = "bBa\xC3\xA1" "bB ";
  texts.AddTextColumn("g", 10, pool, {1, 1, 1, 2, 1, 1, 1}, std::vector<std::uint8_t>(7, 0));
  texts.AddNumericColumn("y", {1, 2, 4, 8, 16, 32, 64}, std::vector<std::uint8_t>(7, 0));
  // The same request fits this table, since the level column is again 0 and the analysed column 1.
  const std::string byText = RunDescriptive(texts, q);
  at.clear();
  // Byte order puts capitals first: B is 0x42, a is 0x61, b is 0x62, and á starts with 0xC3.
  for (const char* level : {"Nível: B\r\n", "Nível: a\r\n", "Nível: b\r\n", "Nível: \xC3\xA1\r\n"}) {
    at.push_back(byText.find(level));
    ASSERT_NE(at.back(), std::string::npos) << level << byText;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << byText;
  EXPECT_EQ(Count(byText, "Nível: "), 4u) << "a blank text is no level";
}

TEST(Procedure, RecordRangesEmptySamplesAndTextColumns) {
  // Range corrections of "Observações selecionadas" on 20 records.
  struct Case {
    std::string first, last;
    std::size_t wantFirst, wantLast;
  };
  // A bad first record falls back to 1 and a last one past the end to 20, each on its own. A
  // reversed pair such as 8 to 5 drops both and selects all the records.
  for (const Case& c : std::vector<Case>{{"3", "5", 3, 5},
                                         {"0", "5", 1, 5},
                                         {"3", "999", 3, 20},
                                         {"8", "5", 1, 20},
                                         {"x", "4", 1, 4}}) {
    const RecordRange r = CorrectRecordRange(c.first, c.last, 20);
    EXPECT_EQ(r.first, c.wantFirst) << c.first << ":" << c.last;
    EXPECT_EQ(r.last, c.wantLast) << c.first << ":" << c.last;
  }
  // Records 3 to 5 of column c are 4, 4, 5: n = 3, mean 13/3.
  DescriptiveRequest q;
  q.columns = {Col("c")};
  q.firstRecord = 3;
  q.lastRecord = 5;
  q.decimals = 4;
  std::string text = RunDescriptive(test::Samples(), q);
  EXPECT_NE(text.find("média aritmética amostral:     " + FormatFixed(13.0L / 3, 30, 4)),
            std::string::npos);
  // Records 10 to 12 of c are blank: the header and the empty-sample line.
  q.firstRecord = 10;
  q.lastRecord = 12;
  text = RunDescriptive(test::Samples(), q);
  // Comparing the whole text shows that nothing else is written for an empty sample.
  EXPECT_EQ(text, std::string("Variável  analisada c\r\n") + kEmptySample + "\r\n");
  // Only a text column selected: nothing.
  q.columns = {Col("g")};
  // The range is lifted so that the empty result can come only from the column being text.
  q.firstRecord.reset();
  q.lastRecord.reset();
  EXPECT_EQ(RunDescriptive(test::Samples(), q), "");
}

TEST(Procedure, OptionReaders) {
  EXPECT_EQ(ReadDecimals("4"), 4);
  // Too large, negative and unreadable entries all end at 12; a negative one isn't raised to 0.
  EXPECT_EQ(ReadDecimals("20"), 12);
  EXPECT_EQ(ReadDecimals("-1"), 12);
  EXPECT_EQ(ReadDecimals("x"), 12);
  EXPECT_EQ(ReadAlpha("0,1"), 0.1L);
  EXPECT_EQ(ReadAlpha("0.6"), 0.05L);
  EXPECT_EQ(ReadAlpha("-0.1"), 0.05L);
  EXPECT_EQ(ReadHypothesisedMean("abc"), 0);
  EXPECT_EQ(ReadHypothesisedMean("2.5"), 2.5L);
}

TEST(Charts, PointsOfTheHistogramAndTheNormalCurve) {
  // One class: three points, two on the axis and the midpoint.
  FrequencyTable t;
  t.width = 2;
  t.classes.push_back({9, 11, 10, 4, 1, 100});
  const auto p = HistogramPoints(t);
  ASSERT_EQ(p.size(), 3u);
  // The outer points lie one class width from the midpoint, 10 - 2 = 8 and 10 + 2 = 12, so the
  // line starts and ends on the axis.
  EXPECT_EQ(p[0].x, 8);
  EXPECT_EQ(p[0].height, 0);
  EXPECT_EQ(p[1].x, 10);
  EXPECT_EQ(p[1].height, 100);
  EXPECT_EQ(p[2].x, 12);
  EXPECT_EQ(p[1].label, "10.00");
  EXPECT_EQ(ChartLabel(150.4L, 8), "150");
  // 204 points; at the mean the height is 100 c phi(0)/s = 200 * 0.398942... / 1.
  const auto n = NormalCurvePoints(t, 10, 1);
  ASSERT_EQ(n.size(), 204u);
  // The curve starts 0.4 below the lower class end, at 8.6, and reaches the mean at index 96,
  // where the height is about 79.79.
  EXPECT_NEAR(n[0].x, 9 - 0.4, 1e-12);
  EXPECT_NEAR(n[96].x, 10, 1e-12);
  EXPECT_NEAR(n[96].height, 200 * 0.3989422804014327, 1e-9);
}

TEST(Batch, DescriptiveAndShapiroCommands) {
  const std::string data = std::string(ONDREL_TEST_DATA) + "/descriptive/samples.csv";
  auto r = test::RunBatchInExamples("descriptive --table '" + data +
                                    "' --column c --normality --percentiles 2:1 --decimals 6");
  EXPECT_EQ(r.status, 0);
  // This request mirrors the command line above, where "2:1" means definition 2 in steps of one
  // percent. The program's output must equal the in-process report byte for byte.
  DescriptiveRequest q;
  q.columns = {Col("c")};
  q.normality = q.percentiles = true;
  q.percentileMethod = 2;
  q.percentileStep = PercentileStep::kOne;
  q.decimals = 6;
  EXPECT_EQ(r.out, RunDescriptive(test::Samples(), q));
  r = test::RunBatchInExamples("descriptive --sample 1,2,3,4");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, TypedSampleReport({1, 2, 3, 4}, AnalyseTypedSample({1, 2, 3, 4})));
  // A list without any number ends with status 1, while an unknown column or option ends with 2.
  EXPECT_EQ(test::RunBatchInExamples("descriptive --sample ,").status, 1);
  EXPECT_EQ(test::RunBatchInExamples("descriptive --table '" + data + "' --column zz").status, 2);
  EXPECT_EQ(test::RunBatchInExamples("descriptive --bogus").status, 2);
  // Charts: one file per sample, the second with "-2"; PNG by its signature and size.
  char dir[] = "/tmp/ondrel-chart-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string png = std::string(dir) + "/h.png";
  r = test::RunBatchInExamples("descriptive --table '" + data + "' --column a --by g --chart '" +
                               png + "' --normal-curve");
  EXPECT_EQ(r.status, 0);
  const std::string bytes = test::ReadWholeFile(png);
  // The PNG signature (8 bytes) and the header chunk (25) make 33 bytes, so the substr calls below
  // stay inside the text.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // 16 x 10 cm at 300 dpi: 1892 x 1180 pixels.
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x07\x64\0\0\x04\x9c", 8));
  EXPECT_FALSE(test::ReadWholeFile(std::string(dir) + "/h-2.png").empty());
  const std::string svg = std::string(dir) + "/h.svg";
  EXPECT_EQ(test::RunBatchInExamples("descriptive --sample 1,2,3,4 --chart '" + svg + "'").status,
            0);
  EXPECT_NE(test::ReadWholeFile(svg).find("<svg"), std::string::npos);
  std::remove(png.c_str());
  std::remove((std::string(dir) + "/h-2.png").c_str());
  std::remove(svg.c_str());
  // rmdir removes only an empty directory, so the three charts are deleted first.
  rmdir(dir);
  EXPECT_EQ(test::RunBatchInExamples("descriptive --sample 1,2 --chart x.gif").status, 2);
  r = test::RunBatchInExamples("shapiro --coefficients 5");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("           2        0.241360008\r\n"), std::string::npos) << r.out;
  EXPECT_EQ(test::RunBatchInExamples("shapiro --probability 1.5:10").status, 1);
  r = test::RunBatchInExamples("shapiro --table '" + data + "' --column a --column c");
  EXPECT_EQ(r.status, 0);
  // The row holds the column's name, its 23 values and W to 13 decimals, so W must agree with R to
  // that many places.
  EXPECT_NE(
      r.out.find("a                                     23 " + FormatFixed(R("a.sw.W"), 15, 13)),
      std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace ondrel::descriptive
