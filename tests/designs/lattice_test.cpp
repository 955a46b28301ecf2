// Lattice plans: the arrangements (worked out by hand for small k), balance over
// k + 1 replications for every prime-power k, refusals where no balanced plan
// exists, and the random relabelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/errors.h"
#include "core/scripted_prompter.h"
#include "designs/design_test_support.h"
#include "designs/galois.h"
#include "designs/lattice_plan.h"

namespace ondrel::designs {
namespace {

using Blocks = std::vector<std::vector<int>>;

TEST(Lattice, ThreeByThreeArrangementsInPlotOrder) {
  // Treatments 1..9 as a 3 x 3 array; the third replication from the addition table
  // modulo 3 with the elements listed 0, 1, 2 (primitive root 2), worked by hand.
  const auto reps = LatticeArrangements(3, 3, 3);
  ASSERT_EQ(reps.size(), 3u);
  EXPECT_EQ(reps[0], (Blocks{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
  EXPECT_EQ(reps[1], (Blocks{{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}));
  EXPECT_EQ(reps[2], (Blocks{{1, 6, 8}, {2, 4, 9}, {3, 5, 7}}));
}

TEST(Lattice, RectangularCyclicShifts) {
  const auto reps = LatticeArrangements(2, 3, 3);
  EXPECT_EQ(reps[0], (Blocks{{1, 4}, {2, 5}, {3, 6}}));
  EXPECT_EQ(reps[1], (Blocks{{1, 5}, {2, 6}, {3, 4}}));
  // Column 2 shifted once more: block 1 takes what block 2 had.
  EXPECT_EQ(reps[2], (Blocks{{1, 6}, {2, 4}, {3, 5}}));
}

TEST(Lattice, FieldHelpers) {
  EXPECT_TRUE(IsPrime(2));
  EXPECT_TRUE(IsPrime(7));
  EXPECT_FALSE(IsPrime(9));
  EXPECT_FALSE(IsPrime(1));
  // Smallest primitive roots from the published table (e.g. Abramowitz & Stegun 24.3).
  EXPECT_EQ(SmallestPrimitiveRoot(3), 2);
  EXPECT_EQ(SmallestPrimitiveRoot(7), 3);
  EXPECT_EQ(SmallestPrimitiveRoot(23), 5);
  EXPECT_EQ(SmallestPrimitiveRoot(41), 6);
  ASSERT_TRUE(AsPrimePower(8));
  EXPECT_EQ(AsPrimePower(8)->p, 2);
  EXPECT_EQ(AsPrimePower(8)->q, 3);
  EXPECT_FALSE(AsPrimePower(12));
  // GF(4): every non-zero element has an inverse and multiplication distributes.
  const auto f = SmallField::Make(4);
  ASSERT_TRUE(f);
  for (int a = 1; a < 4; ++a) {
    int inverses = 0;
    for (int b = 1; b < 4; ++b) inverses += f->Multiply(a, b) == 1;
    EXPECT_EQ(inverses, 1) << a;
  }
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(f->Multiply(a, f->Add(b, c)), f->Add(f->Multiply(a, b), f->Multiply(a, c)));
  EXPECT_FALSE(SmallField::Make(6));
}

// Number of blocks, over the given replications, in which each pair of treatments
// meets.
std::map<std::pair<int, int>, int> Concurrences(const std::vector<Blocks>& reps) {
  std::map<std::pair<int, int>, int> c;
  for (const auto& rep : reps)
    for (const auto& block : rep)
      for (std::size_t a = 0; a < block.size(); ++a)
        for (std::size_t b = a + 1; b < block.size(); ++b)
          ++c[{std::min(block[a], block[b]), std::max(block[a], block[b])}];
  return c;
}

// Each block takes one treatment of each row and one of each column of the k x k
// array; each replication holds every treatment once.
void ExpectOrthogonalToRowsAndColumns(const Blocks& rep, int k) {
  std::set<int> all;
  for (const auto& block : rep) {
    std::set<int> rows, cols;
    for (int t : block) {
      rows.insert((t - 1) / k);
      cols.insert((t - 1) % k);
      all.insert(t);
    }
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(k));
    EXPECT_EQ(cols.size(), static_cast<std::size_t>(k));
  }
  EXPECT_EQ(all.size(), static_cast<std::size_t>(k * k));
}

TEST(Lattice, BalancedLatticesMeetEveryPairOnce) {
  for (int k : {2, 3, 4, 5, 7, 8, 9, 11, 13, 16, 25, 27}) {
    const auto reps = LatticeArrangements(k, k, k + 1);
    EXPECT_EQ(reps[0][0][k - 1], k);                // replication 1: rows
    EXPECT_EQ(reps[1][0][k - 1], (k - 1) * k + 1);  // replication 2: columns
    const auto c = Concurrences(reps);
    EXPECT_EQ(c.size(), static_cast<std::size_t>(k * k * (k * k - 1) / 2)) << k;
    for (const auto& [pair, n] : c) ASSERT_EQ(n, 1) << "k " << k;
    EXPECT_TRUE(PairsMeetAtMostOnce(reps, k * k));
    EXPECT_EQ(OrthogonalReplications(k, k), k + 1);
  }
}

TEST(Lattice, OtherSquaresHaveAnOrthogonalThirdReplication) {
  for (int k : {6, 10, 12}) {
    const auto reps = LatticeArrangements(k, k, 3);
    ExpectOrthogonalToRowsAndColumns(reps[2], k);
    // Over the three replications no pair meets twice.
    for (const auto& [pair, n] : Concurrences(reps)) ASSERT_EQ(n, 1);
    EXPECT_EQ(OrthogonalReplications(k, k), 3);
    EXPECT_THROW(LatticeArrangements(k, k, 4), RuntimeFault);
  }
}

// One data row of tests/data/designs/lattice_balance.csv.
struct BalanceRow {
  std::string construction;
  int k = 0, s = 0, r = 0;
  std::size_t once = 0, twice = 0;
  int most = 0;
};

std::vector<BalanceRow> BalanceTable() {
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/designs/lattice_balance.csv");
  std::vector<BalanceRow> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream f(line);
    BalanceRow row;
    f >> row.construction >> row.k >> row.s >> row.r >> row.once >> row.twice >> row.most;
    rows.push_back(row);
  }
  return rows;
}

// Square and rectangular lattices over the field of s elements, every prime power
// s: pairs counted against the plans built independently by lattice_balance.py.
TEST(Lattice, EveryPrimePowerGivesBalancedPlansAsTheIndependentConstruction) {
  const auto table = BalanceTable();
  ASSERT_GE(table.size(), 15u);
  for (const auto& row : table) {
    SCOPED_TRACE(row.construction + " k " + std::to_string(row.k) + " s " + std::to_string(row.s) +
                 " r " + std::to_string(row.r));
    if (row.construction == "cyclic") {
      // The cyclic shifts of old modulo a non-prime s: the plan the check must catch.
      std::vector<Blocks> reps{Blocks(static_cast<std::size_t>(row.s))};
      for (int j = 0; j < row.s; ++j)
        for (int l = 0; l < row.k; ++l)
          reps[0][static_cast<std::size_t>(j)].push_back(l * row.s + j + 1);
      for (int r = 1; r < row.r; ++r) {
        Blocks next(static_cast<std::size_t>(row.s));
        for (int j = 0; j < row.s; ++j)
          for (int l = 0; l < row.k; ++l)
            next[static_cast<std::size_t>(j)].push_back(reps.back()[static_cast<std::size_t>(
                (j + l) % row.s)][static_cast<std::size_t>(l)]);
        reps.push_back(next);
      }
      const auto c = Concurrences(reps);
      EXPECT_EQ(std::count_if(c.begin(), c.end(), [](const auto& e) { return e.second > 1; }),
                static_cast<long>(row.twice));
      EXPECT_FALSE(PairsMeetAtMostOnce(reps, row.k * row.s));
      // The plan drawn now for that size keeps every pair apart.
      EXPECT_TRUE(PairsMeetAtMostOnce(LatticeArrangements(row.k, row.s, row.r), row.k * row.s));
      continue;
    }
    const auto reps = LatticeArrangements(row.k, row.s, row.r);
    ASSERT_EQ(reps.size(), static_cast<std::size_t>(row.r));
    const auto c = Concurrences(reps);
    const auto twice =
        std::count_if(c.begin(), c.end(), [](const auto& e) { return e.second > 1; });
    EXPECT_EQ(static_cast<std::size_t>(twice), row.twice);
    EXPECT_EQ(c.size() - static_cast<std::size_t>(twice), row.once);
    EXPECT_TRUE(PairsMeetAtMostOnce(reps, row.k * row.s));
    EXPECT_EQ(OrthogonalReplications(row.k, row.s), row.most);
    EXPECT_FALSE(LatticeReplicationsProblem(row.k, row.s, row.most));
    EXPECT_TRUE(LatticeReplicationsProblem(row.k, row.s, row.most + 1));
    EXPECT_THROW(LatticeArrangements(row.k, row.s, row.most + 1), RuntimeFault);
  }
}

TEST(Lattice, SizesWithoutABalancedPlanAreRefusedNamingTheReason) {
  struct Case {
    int k, s, r;
    const char* reason;  // nullptr: a balanced plan is drawn
  };
  const Case cases[] = {
      {3, 3, 4, nullptr},
      {3, 3, 5, "r <= k + 1"},
      {8, 8, 10, "r <= k + 1"},
      {3, 4, 4, nullptr},
      {3, 4, 5, "r <= s"},
      {6, 6, 3, nullptr},
      {6, 6, 4, "ordem 6"},
      {10, 10, 4, "10 não é potência de primo"},
      {12, 12, 4, "12 não é potência de primo"},
      // Modulo 6 the shifts 0, 1, 2 keep rows 1 and 2 apart; 3 would not.
      {3, 6, 3, nullptr},
      {3, 6, 4, "6 não é potência de primo"},
      // Blocks of two: every shift keeps the pairs apart.
      {2, 6, 6, nullptr},
      {2, 6, 7, "6 não é potência de primo"},
      {5, 10, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.k) + "x" + std::to_string(c.s) + " r " + std::to_string(c.r));
    const auto problem = LatticeReplicationsProblem(c.k, c.s, c.r);
    if (c.reason == nullptr) {
      EXPECT_FALSE(problem) << *problem;
      const auto reps = LatticeArrangements(c.k, c.s, c.r);
      EXPECT_TRUE(PairsMeetAtMostOnce(reps, c.k * c.s));
      for (const auto& [pair, n] : Concurrences(reps)) ASSERT_EQ(n, 1);
    } else {
      ASSERT_TRUE(problem);
      EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
      EXPECT_EQ(problem->rfind("Erro: ", 0), 0u);
      EXPECT_THROW(LatticeArrangements(c.k, c.s, c.r), RuntimeFault);
    }
  }
  // The largest plans are checked in reasonable time: 2 x 250000, one replication.
  EXPECT_TRUE(PairsMeetAtMostOnce(LatticeArrangements(2, 250000, 2), 500000));
}

TEST(Lattice, RelabelledPlanKeepsTheDesignOverManySeeds) {
  for (const auto& [k, s, r] : std::vector<std::tuple<int, int, int>>{
           {3, 3, 4}, {4, 4, 5}, {5, 5, 6}, {2, 3, 3}, {3, 5, 2}}) {
    for (std::uint64_t seed = 0; seed < 100; ++seed) {
      ScriptedPrompter prompter;
      const auto p = DrawLatticePlan(LatticeRequest{r, s, k, 101}, seed, prompter);
      ASSERT_EQ(p.names,
                (std::vector<std::string>{"Parcelas", "Repetições", "Blocos", "Tratamentos"}));
      ASSERT_EQ(p.Records(), static_cast<std::size_t>(r * s * k));
      std::vector<Blocks> reps(static_cast<std::size_t>(r), Blocks(static_cast<std::size_t>(s)));
      for (std::size_t i = 0; i < p.Records(); ++i) {
        ASSERT_EQ(p.columns[0][i], 101 + static_cast<std::int64_t>(i));
        const auto rep = static_cast<std::size_t>(i / static_cast<std::size_t>(s * k));
        const auto block =
            static_cast<std::size_t>(i / static_cast<std::size_t>(k)) % static_cast<std::size_t>(s);
        ASSERT_EQ(p.columns[1][i], static_cast<std::int64_t>(rep) + 1);
        ASSERT_EQ(p.columns[2][i], static_cast<std::int64_t>(block) + 1);
        reps[rep][block].push_back(static_cast<int>(p.columns[3][i]));
      }
      for (const auto& rep : reps) {
        std::set<int> all;
        for (const auto& b : rep) all.insert(b.begin(), b.end());
        ASSERT_EQ(all.size(), static_cast<std::size_t>(k * s));
        ASSERT_EQ(*all.begin(), 1);
        ASSERT_EQ(*all.rbegin(), k * s);
      }
      // Relabelling keeps the balance of a square lattice's k + 1 replications.
      if (k == s && r == k + 1) {
        for (const auto& [pair, n] : Concurrences(reps)) ASSERT_EQ(n, 1);
      }
    }
  }
}

TEST(Lattice, RelabellingIsUniform) {
  // Permutations of 4 treatments: 24, each expected 200 times in 4800 draws;
  // critical value: Boost.Math's chi-square quantile at 0.999.
  std::map<std::vector<std::int64_t>, int> counts;
  const int draws = 4800;
  for (int d = 0; d < draws; ++d) {
    RandomSource random;
    random.Seed(static_cast<std::uint64_t>(d) * 104729 + 3);
    const auto labels = RandomRelabelling(4, random);
    ++counts[std::vector<std::int64_t>(labels.begin(), labels.end())];
  }
  EXPECT_EQ(counts.size(), 24u);
  EXPECT_LT(test::ChiSquareUniform(counts, 24, draws),
            boost::math::quantile(boost::math::chi_squared(23), 0.999));
}

TEST(Lattice, PlanWithoutBalanceIsNotDrawn) {
  ScriptedPrompter prompter;
  EXPECT_THROW(DrawLatticePlan(LatticeRequest{4, 6, 6, 1}, 1, prompter), RuntimeFault);
  EXPECT_TRUE(prompter.Messages().empty());
}

}  // namespace
}  // namespace ondrel::designs
