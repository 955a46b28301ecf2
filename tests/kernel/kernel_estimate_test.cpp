/*
 * Checks the kernel density code against results obtained another way: hand-worked numbers, a
 * plain sum written from the definition, and tables computed in R. The checks climb from single
 * kernel values and quartiles through the bandwidth rules to whole density curves, so a low
 * failure usually explains those above it. Curves are tested either directly, with ascending data
 * and an explicit h, or along the full path: a table column goes through ReadSample, and Estimate
 * applies a KernelRequest to the sorted sample. The tests share only constants and helpers, so
 * they run in any order; those using R tables read them from the folder ONDREL_TEST_DATA.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/bandwidth.h"
#include "kernel/density_estimate.h"
#include "kernel/kernel_messages.h"
#include "kernel/kernel_request.h"
#include "kernel/kernels.h"
#include "table/table_io.h"

namespace ondrel::kernel {
namespace {

using LD = long double;

// The reference value goes second, since the difference is divided by it. For b = 0 the absolute
// size of a is returned instead, so 0 against 0 gives 0 and not NaN.
LD RelDiff(LD a, LD b) {
  return b == 0 ? std::fabs(a) : std::fabs(a - b) / std::fabs(b);
}

// Each bounded kernel is probed inside its support and beyond it, and the uniform one also at u =
// -1, where the edge still counts as inside. Doubles between 0.5 and 1 lie 1.1e-16 apart, so the
// 1e-16 bound makes results in that range round to the very same double; smaller results may be
// off by a unit or a few.
TEST(KernelValues, MatchTheirFormulas) {
  struct Case {
    KernelKind kind;
    LD u;
    LD expected;
  };
  // Hand evaluation of each kernel's formula; dnorm(1) = 0.24197072451914337 from R.
  const Case cases[] = {
      {KernelKind::Uniform, 0.5L, 0.5L},
      {KernelKind::Uniform, -1.0L, 0.5L},
      {KernelKind::Uniform, 1.0001L, 0.0L},
      {KernelKind::Triangular, 0.25L, 0.75L},
      {KernelKind::Triangular, -0.5L, 0.5L},
      {KernelKind::Triangular, 1.5L, 0.0L},
      {KernelKind::Epanechnikov, 0.5L, 0.5625L},  // 3 (1 - 0.25) / 4
      {KernelKind::Epanechnikov, 0.0L, 0.75L},
      {KernelKind::Epanechnikov, -2.0L, 0.0L},
      {KernelKind::Quartic, 0.5L, 0.52734375L},  // 15 * 0.75^2 / 16
      {KernelKind::Quartic, 0.0L, 0.9375L},
      {KernelKind::Quartic, 1.2L, 0.0L},
      {KernelKind::Gaussian, 1.0L, 0.24197072451914337L},
      {KernelKind::Gaussian, 0.0L, 0.3989422804014327L},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(static_cast<double>(KernelValue(c.kind, c.u)), static_cast<double>(c.expected),
                1e-16)
        << KernelName(c.kind) << " u=" << static_cast<double>(c.u);
  }
}

TEST(Quartiles, FollowThePositionRule) {
  // n = 8: n p = 6 and 2 are whole, so Q3 is the mean of the 6th and 7th smallest
  // values and Q1 of the 2nd and 3rd; n = 10: n p = 7.5 and 2.5, so Q3 is the 8th
  // smallest and Q1 the 3rd. Squares keep neighbours apart.
  const std::vector<double> eight = {1, 4, 9, 16, 25, 36, 49, 64};
  EXPECT_EQ(Quartile(eight, 0.75L), (36.0L + 49.0L) / 2);
  EXPECT_EQ(Quartile(eight, 0.25L), (4.0L + 9.0L) / 2);
  const std::vector<double> ten = {1, 4, 9, 16, 25, 36, 49, 64, 81, 100};
  EXPECT_EQ(Quartile(ten, 0.75L), 64.0L);
  EXPECT_EQ(Quartile(ten, 0.25L), 9.0L);
  // With one value, n p is 0.75 or 0.25; neither is whole, so both round up to position 1 and the
  // quartiles coincide.
  const std::vector<double> one = {7};
  EXPECT_EQ(Quartile(one, 0.75L), 7.0L);
  EXPECT_EQ(Quartile(one, 0.25L), 7.0L);
}

TEST(Bandwidth, RulesOnAKnownSample) {
  // Mean 5 and standard deviation (divisor n) exactly 2; Q3 = (5 + 7) / 2 = 6 and
  // Q1 = (4 + 4) / 2 = 4, so R = 2. The rules written out by hand below.
  const std::vector<double> x = {2, 4, 4, 4, 5, 5, 7, 9};
  const SampleSpread s = SpreadOf(x);
  EXPECT_NEAR(static_cast<double>(s.s), 2.0, 1e-15);
  EXPECT_EQ(s.q3, 6.0L);
  EXPECT_EQ(s.q1, 4.0L);
  // The factor n^(-1/5) for n = 8, about 0.65975. With s = R = 2 the second rule gives about
  // 1.3987 and the fourth about 1.0424.
  const LD fifth = std::pow(8.0L, -0.2L);
  EXPECT_NEAR(static_cast<double>(Bandwidth(BandwidthRule::H1, s, 0)),
              static_cast<double>(2 * std::cbrt(24 * std::sqrt(std::numbers::pi_v<LD>) / 8)),
              1e-14);
  EXPECT_NEAR(static_cast<double>(Bandwidth(BandwidthRule::H2, s, 0)),
              static_cast<double>(1.06L * 2 * fifth), 1e-14);
  EXPECT_NEAR(static_cast<double>(Bandwidth(BandwidthRule::H3, s, 0)),
              static_cast<double>(2.62L * 1.06L * 2 * fifth), 1e-14);
  EXPECT_NEAR(static_cast<double>(Bandwidth(BandwidthRule::H4, s, 0)),
              static_cast<double>(0.79L * 2 * fifth), 1e-14);
  EXPECT_EQ(Bandwidth(BandwidthRule::User, s, 0.3L), 0.3L);
  // The cast value 9 gives the fixed bandwidth 0.5, not the 0.3 passed along; only the User rule
  // returns the third argument.
  EXPECT_EQ(Bandwidth(static_cast<BandwidthRule>(9), s, 0.3L), 0.5L);
}

TEST(Bandwidth, FirstRuleFollowsTheUnitOfTheData) {
  // The same sample in metres and in millimetres: every rule scales by 1000.
  const std::vector<double> m = {1.2, 1.5, 1.7, 2.0, 2.2, 2.9};
  std::vector<double> mm;
  for (const double v : m) mm.push_back(v * 1000);
  for (const auto rule :
       {BandwidthRule::H1, BandwidthRule::H2, BandwidthRule::H3, BandwidthRule::H4}) {
    const LD hm = Bandwidth(rule, SpreadOf(m), 0);
    const LD hmm = Bandwidth(rule, SpreadOf(mm), 0);
    // Exact equality would be too strict: each v * 1000 is rounded to a double, which shifts the
    // millimetre sample by up to about 1e-16 in relative terms.
    EXPECT_LT(RelDiff(hmm, 1000 * hm), 1e-15L) << static_cast<int>(rule);
  }
}

// The density by its definition, written out here apart from the engine.
std::vector<LD> DefinitionDensity(const std::vector<double>& x, LD h, KernelKind k, int a,
                                  std::vector<LD>& grid) {
  // The extremes are searched for, so x may come in any order, but it must not be empty because
  // both iterators are dereferenced.
  const auto [mn, mx] = std::minmax_element(x.begin(), x.end());
  const LD lower = *mn - 2 * h;
  // Dividing by a, not a - 1, leaves the upper end off the grid. For values from 0.4 to 5.9, h =
  // 0.3 and a = 37, the grid starts at -0.2 with step 6.7 / 37 = 0.181, and its last point is
  // 6.319, one step short of 6.5.
  const LD step = (*mx + 2 * h - lower) / a;
  std::vector<LD> f;
  grid.clear();
  for (int i = 0; i < a; ++i) {
    const LD p = lower + i * step;
    LD sum = 0;
    for (const double v : x) {
      const LD u = (p - v) / h;
      const LD au = std::fabs(u);
      switch (k) {
        // The closed edge au <= 1 matters for this kernel alone, which drops from 0.5 to 0 there;
        // the other bounded kernels have already reached 0 at the edge.
        case KernelKind::Uniform:
          sum += au <= 1 ? 0.5L : 0;
          break;
        case KernelKind::Triangular:
          sum += au <= 1 ? 1 - au : 0;
          break;
        case KernelKind::Epanechnikov:
          sum += au <= 1 ? 0.75L * (1 - u * u) : 0;
          break;
        case KernelKind::Quartic:
          sum += au <= 1 ? 0.9375L * (1 - u * u) * (1 - u * u) : 0;
          break;
        case KernelKind::Gaussian:
          sum += std::exp(-u * u / 2) / std::sqrt(2 * std::numbers::pi_v<LD>);
          break;
      }
    }
    grid.push_back(p);
    // Dividing by n h gives the curve unit area, because each kernel integrates to 1 over u and u
    // = (p - v) / h stretches it by h.
    f.push_back(sum / (x.size() * h));
  }
  return f;
}

// The loops over kernels run on this list, so a new kernel is tested only once added here. It then
// also needs a case in DefinitionDensity, whose sum would otherwise stay 0, and rows in the R
// reference, whose expected 20 groups are 4 rules times these 5 kernels.
constexpr KernelKind kAllKernels[] = {KernelKind::Uniform, KernelKind::Triangular,
                                      KernelKind::Epanechnikov, KernelKind::Quartic,
                                      KernelKind::Gaussian};

TEST(Density, DirectSumAndGridMatchTheDefinition) {
  std::vector<double> x = {3.1, 0.4, 2.2, 5.9, 2.6, 3.3, 1.8, 4.4, 2.9};
  // DefinitionDensity does not need the order; the sorting is for EstimateDensity, which gets
  // ascending data in each direct call here.
  std::sort(x.begin(), x.end());
  for (const KernelKind k : kAllKernels) {
    for (const LD h : {0.3L, 0.85L, 2.5L}) {
      std::vector<LD> grid;
      const auto f = DefinitionDensity(x, h, k, 37, grid);
      const auto e = EstimateDensity(x, h, k, 37);
      ASSERT_EQ(e.x.size(), 37u);
      EXPECT_EQ(e.h, h);
      // The grid bound of 1e-17 is finer than a double resolves, so positions rounded to double on
      // the way would fail. The density bound also requires the same verdict at kernel edges: with
      // n = 9 and h = 0.3, one value wrongly in or out of the uniform kernel moves f by 0.5 / 2.7
      // = 0.185.
      for (std::size_t j = 0; j < f.size(); ++j) {
        EXPECT_LT(RelDiff(e.x[j], grid[j]), 1e-17L);
        EXPECT_LT(RelDiff(e.f[j], f[j]), 1e-15L) << KernelName(k) << " j=" << j;
      }
      // The grid starts 2h below the smallest value and stops one step short of 2h
      // above the largest.
      EXPECT_EQ(e.x.front(), static_cast<LD>(0.4) - 2 * h);
      // The casts widen the doubles 0.4 and 5.9, the numbers x really holds. Writing 0.4L would
      // give a slightly different value and break the exact comparison of the first grid point.
      EXPECT_LT(RelDiff(e.x.back() + (e.x[1] - e.x[0]), static_cast<LD>(5.9) + 2 * h), 1e-15L);
    }
  }
}

// The Gaussian is left out because its tails pass the ends of the grid: about 2.3% of the smallest
// value's curve lies more than 2h below it.
TEST(Density, BoundedKernelsKeepUnitMassOnTheGrid) {
  // The grid reaches 2h beyond both extremes, so the bounded kernels' whole mass lies
  // on it: the Riemann sum is 1 up to the grid's discretisation (first order for the
  // uniform kernel's jumps, second order for the others).
  std::vector<double> x = {12.4, 15.1, 9.8, 14.2, 11.7, 13.3, 18.6, 10.9, 12.0, 16.4};
  std::sort(x.begin(), x.end());
  const SampleSpread s = SpreadOf(x);
  for (const KernelKind k : {KernelKind::Uniform, KernelKind::Triangular, KernelKind::Epanechnikov,
                             KernelKind::Quartic}) {
    for (const auto rule :
         {BandwidthRule::H1, BandwidthRule::H2, BandwidthRule::H3, BandwidthRule::H4}) {
      const LD h = Bandwidth(rule, s, 0);
      const auto e = EstimateDensity(x, h, k, 2000);
      const LD step = e.x[1] - e.x[0];
      LD mass = 0;
      for (const LD f : e.f) mass += f * step;
      // For the uniform kernel, the grid points under one value's box of width 2h can be
      // miscounted by one, an error of up to step / (2h). With h = 1 the step is (8.8 + 4) / 2000
      // = 0.0064 and the error at most 0.0032, inside 5e-3.
      const double tolerance = k == KernelKind::Uniform ? 5e-3 : 1e-4;
      EXPECT_NEAR(static_cast<double>(mass), 1.0, tolerance)
          << KernelName(k) << " rule " << static_cast<int>(rule);
    }
  }
}

struct FastCase {
  const char* name;
  std::vector<double> data;
  // Set by hand rather than by a rule, so that a case can force a bandwidth far too small or too
  // large for its data.
  LD h;
  int points;
};

std::vector<FastCase> FastCases() {
  // The fixed seed repeats the data from run to run, but the standard leaves the distributions'
  // algorithms open, so another standard library may draw other values. Checks on these cases must
  // therefore not rely on particular numbers.
  std::mt19937_64 engine(42);
  std::normal_distribution<double> normal(50, 8);
  std::vector<double> normalData(6000);
  for (double& v : normalData) v = normal(engine);
  // Two clusters far apart: grid points in the gap see only the clusters' far tails.
  std::vector<double> clusters;
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 2000; ++i) clusters.push_back(unit(engine));
  // With h = 0.05, a grid point near 500 is almost 10000 bandwidths from the nearest value, where
  // even the Gaussian underflows to exactly 0.
  for (int i = 0; i < 2000; ++i) clusters.push_back(1000 + unit(engine));
  // Many ties on few values, and values far from zero.
  std::vector<double> ties;
  // Seven distinct values from 1e6 to 1e6 + 3, each repeated 428 or 429 times. At h = 0.2 a
  // bounded kernel reaches 0.2 to each side, less than half the spacing of 0.5, so the density is
  // 0 between neighbours.
  for (int i = 0; i < 3000; ++i) ties.push_back(1e6 + (i % 7) * 0.5);
  // Values at a scale where h^2 leaves the double range.
  std::vector<double> tiny;
  for (int i = 0; i < 1000; ++i) tiny.push_back(normalData[static_cast<std::size_t>(i)] * 1e-160);
  // The first bandwidth is the H2 formula with the generator's deviation 8 instead of the
  // sample's, about 1.49. In the last case h^2 = 4e-320, below the normal range of a double.
  std::vector<FastCase> cases = {
      {"normal h2", normalData, 1.06L * 8 * std::pow(6000.0L, -0.2L), 500},
      {"normal tiny h", normalData, 1e-3L, 400},
      {"normal wide h", normalData, 60.0L, 300},
      {"clusters", clusters, 0.05L, 500},
      {"ties", ties, 0.2L, 250},
      {"tiny scale", tiny, 2e-160L, 300},
  };
  for (auto& c : cases) std::sort(c.data.begin(), c.data.end());
  return cases;
}

TEST(Density, FastPathAgreesWithTheDirectSum) {
  for (const FastCase& c : FastCases()) {
    for (const KernelKind k : kAllKernels) {
      const auto fast = EstimateDensity(c.data, c.h, k, c.points);
      const auto direct = DirectDensity(c.data, c.h, k, c.points);
      ASSERT_EQ(fast.f.size(), direct.f.size());
      LD worst = 0;
      for (std::size_t j = 0; j < fast.f.size(); ++j) {
        // Both functions must place the grid identically, or the densities below would be compared
        // at different points.
        EXPECT_EQ(fast.x[j], direct.x[j]);
        // An exact zero in the direct sum must be an exact zero in the fast one; a tiny
        // approximation residue fails. These points are kept out of the relative error, which has
        // no meaning there.
        if (direct.f[j] == 0) {
          EXPECT_EQ(fast.f[j], 0) << c.name << " " << KernelName(k) << " j=" << j;
        } else {
          worst = std::max(worst, RelDiff(fast.f[j], direct.f[j]));
        }
      }
      EXPECT_LT(worst, 1e-9L) << c.name << " " << KernelName(k);
    }
  }
}

// Reads tab-separated rows after a header line and groups them under keys such as "h2 gaussian",
// so the names in the file must match KernelName. The index i is read only to step over it: file
// order is taken as grid order. A file that cannot be opened yields an empty map, which the
// caller's size check catches.
std::map<std::string, std::vector<std::pair<LD, LD>>> ReadReference(
    std::map<std::string, LD>& bandwidths) {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/kernel/alturas_reference.tsv");
  std::map<std::string, std::vector<std::pair<LD, LD>>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string rule, kernel, h, i, x, f;
    std::getline(s, rule, '\t');
    std::getline(s, kernel, '\t');
    std::getline(s, h, '\t');
    std::getline(s, i, '\t');
    std::getline(s, x, '\t');
    std::getline(s, f, '\t');
    bandwidths[rule] = std::stold(h);
    rows[rule + " " + kernel].emplace_back(std::stold(x), std::stold(f));
  }
  return rows;
}

TEST(Density, EveryRuleAndKernelMatchR) {
  // tests/data/kernel/make_reference.R: the rules and kernels written out in R and the
  // plain sum, on the column "altura" of alturas.csv (two blank cells left out).
  std::map<std::string, LD> bandwidths;
  const auto reference = ReadReference(bandwidths);
  // Four rules times five kernels. Stopping here gives a clear failure when the file is absent or
  // incomplete, before reference.at would throw on a missing key.
  ASSERT_EQ(reference.size(), 20u);
  const Table table = LoadTableFile(std::string(ONDREL_TEST_DATA) + "/kernel/alturas.csv");
  std::string message;
  const auto sample =
      ReadSample(table, static_cast<std::size_t>(table.FindColumn("altura")), message);
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->sorted.size(), 23u);
  const std::pair<const char*, BandwidthRule> rules[] = {{"h1", BandwidthRule::H1},
                                                         {"h2", BandwidthRule::H2},
                                                         {"h3", BandwidthRule::H3},
                                                         {"h4", BandwidthRule::H4}};
  for (const auto& [ruleName, rule] : rules) {
    for (const KernelKind k : kAllKernels) {
      KernelRequest request;
      request.rule = rule;
      request.kernel = k;
      request.points = 50;
      const KernelRun run = Estimate(*sample, request);
      ASSERT_TRUE(run.ok) << run.message;
      EXPECT_LT(RelDiff(run.estimate.h, bandwidths[ruleName]), 1e-15L) << ruleName;
      const auto& rows = reference.at(std::string(ruleName) + " " + std::string(KernelName(k)));
      ASSERT_EQ(rows.size(), 50u);
      for (std::size_t j = 0; j < rows.size(); ++j) {
        // R works in doubles: a few units in the 16th digit of values near 10.
        EXPECT_NEAR(static_cast<double>(run.estimate.x[j]), static_cast<double>(rows[j].first),
                    1e-13);
        EXPECT_NEAR(static_cast<double>(run.estimate.f[j]), static_cast<double>(rows[j].second),
                    1e-15)
            << ruleName << " " << KernelName(k) << " j=" << j;
      }
    }
  }
}

TEST(Density, GaussianFollowsRDensityOnTheSameGrid) {
  // R's density(x, bw = h2, from, to, n = 50) bins the data and convolves by FFT, so it
  // agrees with the exact sum to about three significant digits only.
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/kernel/alturas_density_h2.tsv");
  std::string line;
  std::getline(in, line);
  std::vector<std::pair<LD, LD>> rows;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    LD x = 0;
    LD f = 0;
    s >> x >> f;
    rows.emplace_back(x, f);
  }
  ASSERT_EQ(rows.size(), 50u);
  const Table table = LoadTableFile(std::string(ONDREL_TEST_DATA) + "/kernel/alturas.csv");
  std::string message;
  // The column is chosen by position here, so reordering the columns of alturas.csv would break
  // this test while the lookup by name went on working.
  const auto sample = ReadSample(table, 1, message);
  ASSERT_TRUE(sample);
  KernelRequest request;
  // Only the number of points is set. The reference was made with h2 and a Gaussian, so the test
  // relies on those being the defaults of KernelRequest.
  request.points = 50;
  const KernelRun run = Estimate(*sample, request);
  ASSERT_TRUE(run.ok);
  LD peak = 0;
  for (const auto& r : rows) peak = std::max(peak, r.second);
  // The tolerance is 0.2% of the curve's peak at each point, not of the local value: in the tails,
  // where f is small, the binning error would be large in relative terms.
  for (std::size_t j = 0; j < rows.size(); ++j) {
    EXPECT_LT(RelDiff(run.estimate.x[j], rows[j].first), 1e-13L);
    EXPECT_NEAR(static_cast<double>(run.estimate.f[j]), static_cast<double>(rows[j].second),
                static_cast<double>(2e-3L * peak));
  }
}

TEST(Sample, ColumnsAreReadOrRefused) {
  Table t;
  const auto num = t.AddNumericColumn("num");
  const auto txt = t.AddTextColumn("txt");
  const auto blank = t.AddNumericColumn("vazia");
  // Records start out blank in all columns. Record 1, counting from 0, is never filled in "num",
  // and "vazia" stays blank throughout, which gives the column without values tested below.
  for (int r = 0; r < 4; ++r) t.AppendRecord();
  t.SetNumber(num, 0, 3.5);
  t.SetNumber(num, 2, -1.25);
  t.SetNumber(num, 3, 2);
  t.SetText(txt, 0, "a");
  std::string message;
  const auto s = ReadSample(t, num, message);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->column, "num");
  EXPECT_EQ(s->sorted, (std::vector<double>{-1.25, 2, 3.5}));  // blank record 2 left out
  EXPECT_FALSE(ReadSample(t, txt, message));
  EXPECT_EQ(message, kTextColumnMessage);
  EXPECT_FALSE(ReadSample(t, blank, message));
  EXPECT_EQ(message, kNoValuesMessage);
  // Index 7 lies past the three columns and is refused with a message, not read out of range.
  EXPECT_FALSE(ReadSample(t, 7, message));
  EXPECT_EQ(message, kNoTableMessage);
}

TEST(Estimate, RefusesWhatCannotBeEstimated) {
  // These samples are built directly, without ReadSample, so their values must be written in
  // ascending order.
  KernelSample varied{"v", {1, 2, 3, 5, 8}};
  KernelSample flat{"c", {4, 4, 4, 4}};
  struct Case {
    const KernelSample* sample;
    BandwidthRule rule;
    LD userH;
    int points;
    const char* message;  // nullptr: accepted
  };
  // Both limits on points are inclusive: 11 and 100000 pass, 10 and 100001 do not. Constant data
  // has s = 0 and R = 0, so a rule gives h = 0, while a typed h still works. For the flat sample
  // the grid spans 4h, so 200 points have a step of h / 50: 1e-15 gives 2e-17, far below the
  // 8.9e-16 between doubles just above 4, and 1e-13 gives 2e-15, which is enough.
  const Case cases[] = {
      {&varied, BandwidthRule::H2, 1, 10, kFewPointsMessage},
      {&varied, BandwidthRule::H2, 1, 11, nullptr},
      {&varied, BandwidthRule::H2, 1, 100000, nullptr},
      {&varied, BandwidthRule::H2, 1, 100001, kManyPointsMessage},
      {&varied, BandwidthRule::User, 0, 200, kBadBandwidthMessage},
      {&varied, BandwidthRule::User, -0.3L, 200, kBadBandwidthMessage},
      {&varied, BandwidthRule::User, 0.3L, 200, nullptr},
      {&flat, BandwidthRule::H2, 1, 200, kZeroBandwidthMessage},
      {&flat, BandwidthRule::H4, 1, 200, kZeroBandwidthMessage},
      {&flat, BandwidthRule::User, 0.3L, 200, nullptr},
      // A step below the smallest double cannot place the grid's points.
      {&flat, BandwidthRule::User, 1e-320L, 200, kTinyBandwidthMessage},
      {&flat, BandwidthRule::User, 1e-15L, 200, kTinyBandwidthMessage},
      {&flat, BandwidthRule::User, 1e-13L, 200, nullptr},
      {&varied, BandwidthRule::User, 1e300L, 200, nullptr},
  };
  for (const Case& c : cases) {
    KernelRequest r;
    r.rule = c.rule;
    r.userH = c.userH;
    r.points = c.points;
    const KernelRun run = Estimate(*c.sample, r);
    if (c.message == nullptr) {
      EXPECT_TRUE(run.ok) << run.message;
      EXPECT_EQ(run.estimate.f.size(), static_cast<std::size_t>(c.points));
    } else {
      EXPECT_FALSE(run.ok);
      EXPECT_EQ(run.message, c.message);
    }
  }
  // A typed h is used as typed, whatever the data.
  KernelRequest r;
  r.rule = BandwidthRule::User;
  r.userH = 0.3L;
  EXPECT_EQ(Estimate(varied, r).estimate.h, 0.3L);
}

TEST(Parsing, TypedNumbers) {
  // The expected value is the double nearest 0.3, widened. A parser that read straight into long
  // double would return another number and fail. Comma and point both serve as the decimal sign,
  // but only one may appear.
  EXPECT_EQ(ParseBandwidth("0.3"), std::optional<LD>(static_cast<LD>(0.3)));
  EXPECT_EQ(ParseBandwidth("0,3"), std::optional<LD>(static_cast<LD>(0.3)));
  EXPECT_EQ(ParseBandwidth(" 2 "), std::optional<LD>(2));
  EXPECT_EQ(ParseBandwidth("1e-2"), std::optional<LD>(static_cast<LD>(0.01)));
  for (const char* bad : {"", "abc", "0,3,1", "1.2.3", "h"}) {
    EXPECT_FALSE(ParseBandwidth(bad)) << bad;
  }
  EXPECT_EQ(ParsePoints("300"), std::optional<long long>(300));
  EXPECT_EQ(ParsePoints(" 25 "), std::optional<long long>(25));
  // Parsing judges the form only, so a negative count comes through as a number; the limits on
  // points belong to Estimate.
  EXPECT_EQ(ParsePoints("-4"), std::optional<long long>(-4));
  // The last entry would fit in a long long and is refused all the same, so the parser's limit is
  // tighter than its return type.
  for (const char* bad : {"", "3.5", "abc", "12a", "99999999999999"}) {
    EXPECT_FALSE(ParsePoints(bad)) << bad;
  }
}

TEST(Names, KernelsAndRulesByName) {
  // Each name must lead back to its own kernel, so two kernels can never share one; an unknown
  // name gives an empty result instead of a default.
  for (const KernelKind k : kAllKernels) EXPECT_EQ(KernelOfName(KernelName(k)), k);
  EXPECT_FALSE(KernelOfName("cosine"));
  EXPECT_EQ(BandwidthRuleOfName("h3"), BandwidthRule::H3);
  EXPECT_FALSE(BandwidthRuleOfName("h5"));
  // The fourth rule's caption reads n^(-1/5); the first shows its scale S.
  EXPECT_EQ(BandwidthCaption(BandwidthRule::H4), "h4=0.79*R*n^(-1/5)");
  EXPECT_EQ(BandwidthCaption(BandwidthRule::H1), "h1=S*(24*sqrt(Pi)/n)^(1/3)");
}

}  // namespace
}  // namespace ondrel::kernel
