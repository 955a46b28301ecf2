// The engine on small cases worked by hand, with ties, and on the ways it must refuse.
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>

#include "nonparametric/friedman.h"
#include "nonparametric/nonparametric_engine.h"
#include "nonparametric/nonparametric_messages.h"
#include "nonparametric_test_support.h"

namespace ondrel::nonparametric {
namespace {

using test::MakeTable;

NonparametricRequest KruskalRequest() {
  NonparametricRequest r;
  r.classColumn = 0;
  r.responseColumn = 1;
  return r;
}

NonparametricRequest FriedmanRequest() {
  NonparametricRequest r = KruskalRequest();
  r.blockColumn = 2;
  return r;
}

double TQuantile(double df, double p) {
  return boost::math::quantile(boost::math::students_t(df), p);
}

// A: 1 2 2, B: 2 3, C: 3 4 4. Ranks: 1; the three 2s share 3; the two 3s 5.5; the
// two 4s 7.5. Rank sums A 7, B 8.5, C 20.5 (sum 36 = 8 * 9 / 2).
// H = 12/72 (49/3 + 72.25/2 + 420.25/3) - 27 = 366.5/72; ties 24 + 6 + 6 = 36, so
// C = 1 - 36/504 = 13/14 and H/C = 5131/936. S^2 = N (N + 1) C / 12 = 39/7 and
// Conover's scale S^2 (N - 1 - H/C) / (N - k) = 39/7 * (1421/936) / 5 = 203/120.
TEST(KruskalWallisTest, TiesByHand) {
  const Table t = MakeTable({"A", "A", "A", "B", "B", "C", "C", "C"}, {1, 2, 2, 2, 3, 3, 4, 4});
  const NonparametricResult r = RunNonparametric(KruskalRequest(), t);
  ASSERT_TRUE(r.refusal.empty()) << r.refusal;
  ASSERT_TRUE(r.kruskalWallis);
  const KruskalWallisResult& kw = *r.kruskalWallis;
  EXPECT_EQ(kw.n, 8U);
  ASSERT_EQ(kw.levels.size(), 3U);
  const double sums[] = {7, 8.5, 20.5}, medians[] = {2, 2.5, 4};
  const std::size_t counts[] = {3, 2, 3};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(kw.levels[i].name, std::string(1, static_cast<char>('A' + i)));
    EXPECT_EQ(kw.levels[i].count, counts[i]);
    EXPECT_DOUBLE_EQ(static_cast<double>(kw.levels[i].rankSum), sums[i]);
    EXPECT_DOUBLE_EQ(static_cast<double>(kw.levels[i].median), medians[i]);
    EXPECT_DOUBLE_EQ(static_cast<double>(kw.levels[i].meanRank), sums[i] / counts[i]);
  }
  EXPECT_DOUBLE_EQ(static_cast<double>(kw.h), 366.5 / 72);
  EXPECT_DOUBLE_EQ(static_cast<double>(kw.tieCorrection), 13.0 / 14);
  EXPECT_DOUBLE_EQ(static_cast<double>(kw.correctedH), 5131.0 / 936);
  EXPECT_EQ(kw.df, 2);
  // Chi-square with 2 df: P(X > x) = exp(-x/2).
  EXPECT_NEAR(static_cast<double>(kw.p), std::exp(-5131.0 / 1872), 1e-15);
  EXPECT_DOUBLE_EQ(static_cast<double>(kw.rankVariance), 39.0 / 7);

  const RankComparison& c = kw.comparison;
  ASSERT_TRUE(c.made) << c.omitted;
  EXPECT_EQ(c.df, 5);
  EXPECT_NEAR(static_cast<double>(c.t), TQuantile(5, 0.975), 1e-12);
  EXPECT_DOUBLE_EQ(static_cast<double>(c.scale), 203.0 / 120);
  // Critical differences: A-C (3 and 3 records) t sqrt(scale 2/3) = 2.73 < 4.5, so they
  // differ; A-B and B-C (3 and 2) t sqrt(scale 5/6) = 3.05 > 1.92 and 2.58.
  const double t5 = TQuantile(5, 0.975);
  EXPECT_NEAR(static_cast<double>(c.smallestDifference), t5 * std::sqrt(203.0 / 120 * 2 / 3),
              1e-12);
  EXPECT_NEAR(static_cast<double>(c.largestDifference), t5 * std::sqrt(203.0 / 120 * 5 / 6), 1e-12);
  EXPECT_EQ(c.order, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(c.groups, (std::vector<std::vector<std::size_t>>{{0, 1}, {1, 2}}));
}

// Blocks b1: A 1, B 2, C 3 (ranks 1 2 3); b2: 1 1 2 (1.5 1.5 3); b3: 2 1 2 (2.5 1 2.5).
// R = 5, 4.5, 8.5 about b (k + 1)/2 = 6: sum of squares 9.5. Fr = 12 * 9.5 / 36 = 19/6;
// ties 6 + 6 of b (k^3 - k) = 72, C = 5/6, Fr/C = 3.8. Conover's F: 2 * 3.8 / (6 - 3.8)
// = 38/11 on 2 and 4 df. A1 = 14 + 13.5 + 13.5 = 41, b A1 - sum R^2 = 123 - 117.5 = 5.5,
// scale 2 * 5.5 / 4 = 2.75: no two rank sums differ by more than t sqrt(2.75) = 4.6.
TEST(FriedmanTest, TiesByHand) {
  const Table t =
      MakeTable({"A", "B", "C", "A", "B", "C", "C", "B", "A"}, {1, 2, 3, 1, 1, 2, 2, 1, 2},
                {"b1", "b1", "b1", "b2", "b2", "b2", "b3", "b3", "b3"});
  const NonparametricResult r = RunNonparametric(FriedmanRequest(), t);
  ASSERT_TRUE(r.refusal.empty()) << r.refusal;
  ASSERT_TRUE(r.friedman);
  const FriedmanResult& f = *r.friedman;
  EXPECT_EQ(f.blocks, 3U);
  const double sums[] = {5, 4.5, 8.5}, medians[] = {1, 1, 2};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(f.levels[i].count, 3U);
    EXPECT_DOUBLE_EQ(static_cast<double>(f.levels[i].rankSum), sums[i]);
    EXPECT_DOUBLE_EQ(static_cast<double>(f.levels[i].median), medians[i]);
  }
  EXPECT_DOUBLE_EQ(static_cast<double>(f.statistic), 19.0 / 6);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.tieCorrection), 5.0 / 6);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.correctedStatistic), 3.8);
  EXPECT_EQ(f.df, 2);
  EXPECT_NEAR(static_cast<double>(f.p), std::exp(-1.9), 1e-15);
  ASSERT_TRUE(f.f);
  EXPECT_DOUBLE_EQ(static_cast<double>(*f.f), 38.0 / 11);
  EXPECT_EQ(f.fDf1, 2);
  EXPECT_EQ(f.fDf2, 4);
  EXPECT_NEAR(static_cast<double>(f.fP),
              boost::math::cdf(boost::math::complement(boost::math::fisher_f(2, 4), 38.0 / 11)),
              1e-12);
  const RankComparison& c = f.comparison;
  ASSERT_TRUE(c.made);
  EXPECT_DOUBLE_EQ(static_cast<double>(c.scale), 2.75);
  EXPECT_NEAR(static_cast<double>(c.smallestDifference), TQuantile(4, 0.975) * std::sqrt(2.75),
              1e-12);
  EXPECT_EQ(c.smallestDifference, c.largestDifference);
  EXPECT_EQ(c.order, (std::vector<std::size_t>{1, 0, 2}));  // by rank sum: B, A, C
  EXPECT_EQ(c.groups, (std::vector<std::vector<std::size_t>>{{0, 1, 2}}));
}

// Every block ranks the treatments alike: the corrected statistic is b (k - 1), Conover's
// F has no value, and the comparison's scale is 0, so every two rank sums differ.
TEST(FriedmanTest, PerfectAgreement) {
  const Table t = MakeTable({"A", "B", "C", "A", "B", "C"}, {1, 2, 3, 10, 20, 30},
                            {"b1", "b1", "b1", "b2", "b2", "b2"});
  const NonparametricResult r = RunNonparametric(FriedmanRequest(), t);
  ASSERT_TRUE(r.friedman) << r.refusal;
  EXPECT_DOUBLE_EQ(static_cast<double>(r.friedman->correctedStatistic), 4);
  EXPECT_FALSE(r.friedman->f);
  EXPECT_EQ(r.friedman->comparison.scale, 0);
  EXPECT_EQ(r.friedman->comparison.groups, (std::vector<std::vector<std::size_t>>{{0}, {1}, {2}}));
}

// One record per treatment: H is defined (ranks 1 2 3, H = 12/12 * 2 = 2), but Conover's
// t has N - k = 0 degrees of freedom.
TEST(KruskalWallisTest, SingleRecordGroups) {
  const NonparametricResult r =
      RunNonparametric(KruskalRequest(), MakeTable({"B", "A", "C"}, {2, 1, 3}));
  ASSERT_TRUE(r.kruskalWallis) << r.refusal;
  EXPECT_DOUBLE_EQ(static_cast<double>(r.kruskalWallis->correctedH), 2);
  EXPECT_NEAR(static_cast<double>(r.kruskalWallis->p), std::exp(-1.0), 1e-15);
  EXPECT_FALSE(r.kruskalWallis->comparison.made);
  EXPECT_NE(r.kruskalWallis->comparison.omitted.find("um só registro"), std::string::npos);
}

// Missing classification, null response and a response that is not finite are left
// out and counted; what remains is the hand case above.
TEST(KruskalWallisTest, MissingValuesAreLeftOutAndCounted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Table t = MakeTable({"A", "A", "", "A", "B", "B", "C", "C", "C", "B", "C"},
                      {1, 2, 9, 2, 2, 3, 3, 4, 4, nan, 0});
  t.SetNumber(1, 10, std::numeric_limits<double>::infinity());
  const NonparametricResult r = RunNonparametric(KruskalRequest(), t);
  ASSERT_TRUE(r.kruskalWallis) << r.refusal;
  EXPECT_EQ(r.records.used, 8U);
  EXPECT_EQ(r.records.omitted, 3U);
  EXPECT_EQ(r.records.notFinite, 1U);
  EXPECT_DOUBLE_EQ(static_cast<double>(r.kruskalWallis->correctedH), 5131.0 / 936);
}

// A numeric classification is named by its values in ascending order.
TEST(KruskalWallisTest, NumericClassesInValueOrder) {
  Table t;
  t.AddNumericColumn("dose");
  t.AddNumericColumn("y");
  const double dose[] = {10, 2.5, 10, 2.5, -1};
  for (std::size_t r = 0; r < 5; ++r) {
    t.AppendRecord();
    t.SetNumber(0, r, dose[r]);
    t.SetNumber(1, r, static_cast<double>(r));
  }
  NonparametricRequest request = KruskalRequest();
  request.decimalSeparator = ',';
  const NonparametricResult r = RunNonparametric(request, t);
  ASSERT_TRUE(r.kruskalWallis) << r.refusal;
  ASSERT_EQ(r.kruskalWallis->levels.size(), 3U);
  EXPECT_EQ(r.kruskalWallis->levels[0].name, "-1");
  EXPECT_EQ(r.kruskalWallis->levels[1].name, "2,5");
  EXPECT_EQ(r.kruskalWallis->levels[2].name, "10");
}

TEST(NonparametricRefusalTest, MessagesOfEachRefusal) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Table table;
    bool blocks;
    std::string message;
  };
  Table textResponse;
  textResponse.AddTextColumn("trat");
  textResponse.AddTextColumn("y");
  const std::vector<Case> cases = {
      {"all equal", MakeTable({"A", "A", "B", "B"}, {5, 5, 5, 5}), false, kAllEqualMessage},
      {"one level", MakeTable({"A", "A", "A"}, {1, 2, 3}), false, kOneLevelMessage},
      {"one level left", MakeTable({"A", "A", "B"}, {1, 2, nan}), false, kOneLevelMessage},
      {"no records", MakeTable({"A", "B"}, {nan, nan}), false, kNoRecordsMessage},
      {"text response", textResponse, false, kTextResponseMessage},
      {"no table", Table{}, false, kNoTableMessage},
      {"incomplete block",
       MakeTable({"A", "B", "C", "A", "B"}, {1, 2, 3, 4, 5}, {"b1", "b1", "b1", "b2", "b2"}), true,
       MissingTreatmentMessage("b2", "C")},
      {"missing response empties a cell",
       MakeTable({"A", "B", "A", "B"}, {1, 2, nan, 5}, {"1", "1", "2", "2"}), true,
       MissingTreatmentMessage("2", "A")},
      {"treatment twice",
       MakeTable({"A", "B", "A", "A", "B"}, {1, 2, 3, 4, 5}, {"b2", "b2", "b1", "b1", "b1"}), true,
       RepeatedTreatmentMessage("b1", "A")},
      {"one block", MakeTable({"A", "B"}, {1, 2}, {"b1", "b1"}), true, kOneBlockMessage},
      // Each record its own block: fewer records than block-treatment cells.
      {"a block per record", MakeTable({"A", "B", "A"}, {1, 2, 3}, {"b1", "b2", "b3"}), true,
       MissingTreatmentMessage("b1", "B")},
      {"one treatment", MakeTable({"A", "A"}, {1, 2}, {"b1", "b2"}), true, kOneLevelMessage},
      {"no variation in blocks",
       MakeTable({"A", "B", "A", "B"}, {1, 1, 7, 7}, {"b1", "b1", "b2", "b2"}), true,
       kNoVariationInBlocksMessage},
      {"no records with blocks", MakeTable({"A", "B"}, {1, 2}, {"", ""}), true,
       kNoBlockRecordsMessage},
  };
  for (const Case& c : cases) {
    const NonparametricResult r =
        RunNonparametric(c.blocks ? FriedmanRequest() : KruskalRequest(), c.table);
    EXPECT_EQ(r.refusal, c.message) << c.what;
    EXPECT_FALSE(r.kruskalWallis) << c.what;
    EXPECT_FALSE(r.friedman) << c.what;
  }
  EXPECT_NE(MissingTreatmentMessage("b2", "C").find("O bloco b2 não tem registro do tratamento C"),
            std::string::npos);
}

TEST(NonparametricRequestTest, ChecksAndAlpha) {
  const Table t = MakeTable({"A", "B"}, {1, 2}, {"b1", "b1"});
  NonparametricRequest r = FriedmanRequest();
  EXPECT_EQ(CheckRequest(t, r), "");
  r.blockColumn = 1;
  EXPECT_EQ(CheckRequest(t, r), kSameColumnMessage);
  r.blockColumn = 7;
  EXPECT_EQ(CheckRequest(t, r), kNoTableMessage);
  r = KruskalRequest();
  r.responseColumn = 0;
  EXPECT_EQ(CheckRequest(t, r), kSameColumnMessage);
  r = KruskalRequest();
  r.alpha = 1;
  EXPECT_EQ(CheckRequest(t, r), kAlphaMessage);

  struct AlphaCase {
    const char* text;
    std::optional<double> value;
  };
  for (const AlphaCase& c :
       {AlphaCase{"0.05", 0.05}, AlphaCase{" 0,01 ", 0.01}, AlphaCase{"0", std::nullopt},
        AlphaCase{"1", std::nullopt}, AlphaCase{"-0.1", std::nullopt},
        AlphaCase{"cinco", std::nullopt}, AlphaCase{"", std::nullopt}}) {
    const auto a = ReadAlpha(c.text);
    EXPECT_EQ(a.has_value(), c.value.has_value()) << c.text;
    if (a && c.value) {
      EXPECT_DOUBLE_EQ(static_cast<double>(*a), *c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace ondrel::nonparametric
