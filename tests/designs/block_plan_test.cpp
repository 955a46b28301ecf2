// Completely randomised and randomised block plans: standard order, the structure a
// randomisation must keep (checked over many seeds), repeatability, uniformity.
#include <gtest/gtest.h>

#include <boost/math/distributions/chi_squared.hpp>
#include <map>
#include <set>

#include "designs/block_plan.h"
#include "designs/design_test_support.h"

namespace ondrel::designs {
namespace {

using test::BlockRequest;
using test::RecordKey;

TEST(BlockPlan, StandardOrderCountsLikeAnOdometer) {
  // Two replications of A (2 levels) x B (3 levels), written out by hand: the
  // replication is the slowest digit, B the fastest.
  const auto p =
      StandardBlockPlan(BlockRequest(BlockLayout::Completely, 2, {{"A", 2}}, {{"B", 3}}));
  ASSERT_EQ(p.names, (std::vector<std::string>{"Parcelas", "Repetições", "A", "B"}));
  const std::vector<std::int64_t> rep = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
  const std::vector<std::int64_t> a = {1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2};
  const std::vector<std::int64_t> b = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
  EXPECT_EQ(p.columns[1], rep);
  EXPECT_EQ(p.columns[2], a);
  EXPECT_EQ(p.columns[3], b);
  EXPECT_EQ(p.columns[0].front(), 1);
  EXPECT_EQ(p.columns[0].back(), 12);
  EXPECT_EQ(StandardBlockPlan(BlockRequest(BlockLayout::Blocks, 2, {{"A", 2}})).names[1], "Blocos");
}

// Every check a randomised DIC or DBC plan must pass, for any seed.
void ExpectValidPlan(const DesignPlan& p, const BlockDesignRequest& r) {
  std::int64_t s = 1, t = 1;
  for (const auto& f : r.subplotFactors) s *= f.levels;
  for (const auto& f : r.plotFactors) t *= f.levels;
  t *= s;
  const auto n = static_cast<std::size_t>(t * r.replications);
  const std::size_t nPlot = r.plotFactors.size();
  ASSERT_EQ(p.Records(), n);
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_EQ(p.columns[0][i], r.firstPlot + static_cast<std::int64_t>(i));
  }
  // Every (replication or block, combination) exactly once.
  std::set<std::vector<std::int64_t>> seen;
  for (std::size_t i = 0; i < n; ++i) seen.insert(RecordKey(p, i));
  EXPECT_EQ(seen.size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t f = 0; f < p.FactorCount(); ++f) {
      const int levels = f < nPlot ? r.plotFactors[f].levels : r.subplotFactors[f - nPlot].levels;
      ASSERT_GE(p.columns[2 + f][i], 1);
      ASSERT_LE(p.columns[2 + f][i], levels);
    }
  }
  if (r.layout == BlockLayout::Blocks) {
    // Block b holds records (b-1)T+1 .. bT.
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(p.columns[1][i], static_cast<std::int64_t>(i) / t + 1) << "record " << i;
    }
  }
  // Whole plots: runs of S records sharing the replication/block and the plot-factor
  // levels, holding every subplot combination once.
  for (std::size_t w = 0; w < n; w += static_cast<std::size_t>(s)) {
    std::set<std::vector<std::int64_t>> subs;
    for (std::size_t i = w; i < w + static_cast<std::size_t>(s); ++i) {
      for (std::size_t c = 1; c < 2 + nPlot; ++c) ASSERT_EQ(p.columns[c][i], p.columns[c][w]);
      subs.insert(RecordKey(p, i, 2 + nPlot));
    }
    EXPECT_EQ(subs.size(), static_cast<std::size_t>(s));
  }
}

TEST(BlockPlan, RandomisedPlansKeepTheDesignOverManySeeds) {
  const std::vector<BlockDesignRequest> requests = {
      BlockRequest(BlockLayout::Completely, 4, {{"A", 3}}),
      BlockRequest(BlockLayout::Completely, 3, {{"A", 2}, {"B", 3}}, {}, 101),
      BlockRequest(BlockLayout::Blocks, 3, {{"A", 4}}),
      BlockRequest(BlockLayout::Blocks, 2, {{"A", 2}, {"B", 2}, {"C", 2}}, {}, 0),
      BlockRequest(BlockLayout::Blocks, 3, {{"A", 3}}, {{"B", 2}, {"C", 2}}),
      BlockRequest(BlockLayout::Completely, 3, {{"A", 2}, {"B", 2}}, {{"C", 3}}, 7),
      BlockRequest(BlockLayout::Blocks, 2, {{"A", 2}}, {{"B", 2}}, 500),
  };
  for (const auto& r : requests) {
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
      const auto p = DrawBlockPlan(r, seed);
      ExpectValidPlan(p, r);
      if (HasFatalFailure()) return;
    }
  }
}

TEST(BlockPlan, CompletelyRandomisedPlotsMoveAcrossReplications) {
  // In a DIC the replication is a label: over seeds, the first plot shows records of
  // every replication. In a DBC it never leaves block 1.
  const auto crd = BlockRequest(BlockLayout::Completely, 3, {{"A", 2}});
  std::set<std::int64_t> firstReps;
  for (std::uint64_t seed = 0; seed < 100; ++seed) {
    firstReps.insert(DrawBlockPlan(crd, seed).columns[1][0]);
  }
  EXPECT_EQ(firstReps, (std::set<std::int64_t>{1, 2, 3}));
}

TEST(BlockPlan, SameSeedSamePlanOtherSeedOtherPlan) {
  const auto r = BlockRequest(BlockLayout::Blocks, 4, {{"A", 5}}, {{"B", 3}});
  const auto a = DrawBlockPlan(r, 12345);
  const auto b = DrawBlockPlan(r, 12345);
  EXPECT_EQ(a.columns, b.columns);
  EXPECT_EQ(a.seed, 12345u);
  EXPECT_NE(a.columns, DrawBlockPlan(r, 12346).columns);
}

// Counts each complete arrangement of a small plan over many seeded draws and
// compares the counts with equal frequencies. Critical values: Boost.Math's
// chi-square quantile at 0.999.
void ExpectUniform(const BlockDesignRequest& r, std::size_t arrangements, int draws) {
  std::map<std::vector<std::int64_t>, int> counts;
  for (int d = 0; d < draws; ++d) {
    const auto p = DrawBlockPlan(r, static_cast<std::uint64_t>(d) * 7919 + 17);
    std::vector<std::int64_t> key;
    for (std::size_t i = 0; i < p.Records(); ++i) {
      const auto k = RecordKey(p, i);
      key.insert(key.end(), k.begin(), k.end());
    }
    ++counts[key];
  }
  EXPECT_EQ(counts.size(), arrangements);
  const double x2 = test::ChiSquareUniform(counts, arrangements, draws);
  const double critical =
      boost::math::quantile(boost::math::chi_squared(static_cast<double>(arrangements - 1)), 0.999);
  EXPECT_LT(x2, critical);
}

TEST(BlockPlan, RandomisationIsUniform) {
  // 4 distinct plots in a DIC: 4! = 24 orders.
  ExpectUniform(BlockRequest(BlockLayout::Completely, 2, {{"A", 2}}), 24, 4800);
  // One block of 4 treatments: 24 orders.
  ExpectUniform(BlockRequest(BlockLayout::Blocks, 1, {{"A", 4}}), 24, 4800);
  // Split plot, 2 blocks, 2 whole plots of 2 subplots each: per block 2! orders of
  // the whole plots times 2!^2 of the subplots, (2 * 4)^2 = 64 arrangements.
  ExpectUniform(BlockRequest(BlockLayout::Blocks, 2, {{"A", 2}}, {{"B", 2}}), 64, 6400);
  // Split plot DIC, 3 whole plots of 2 subplots: 3! * 2^3 = 48.
  ExpectUniform(BlockRequest(BlockLayout::Completely, 1, {{"A", 3}}, {{"B", 2}}), 48, 4800);
}

}  // namespace
}  // namespace ondrel::designs

namespace ondrel::designs {
namespace {

TEST(BlockPlan, DrawsDependOnlyOnTheGeneratorsSpecifiedOutputs) {
  // The C++ standard ([rand.predef]) fixes the 10000th output of mt19937_64 seeded
  // with 5489 at 9981545732273789042; 9981545732273789042 mod 1000 = 42, and the
  // value lies above the 616 rejected low values (2^64 mod 1000).
  RandomSource random;
  random.Seed(5489);
  random.Engine().discard(9999);
  EXPECT_EQ(DrawBelow(random, 1000), 42u);
  EXPECT_EQ(DrawBelow(random, 1), 0u);
}

}  // namespace
}  // namespace ondrel::designs
