// The engine against R (kruskal.test, friedman.test) and Conover's comparisons written
// out from the book's formulas, on the tables of tests/data/nonparametric (see
// make_reference.R there), and against the values Hollander & Wolfe and Conover
// published.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nonparametric/nonparametric_engine.h"
#include "nonparametric_test_support.h"
#include "table/table_io.h"

namespace ondrel::nonparametric {
namespace {

// The file is read on the first call and kept until the process ends, so all tests share one copy
// and the returned reference stays valid.
const test::Reference& Ref() {
  static const test::Reference ref = test::ReadReference();
  return ref;
}

// An unknown case throws from at(), while an unknown key records a failure and yields NaN, so the
// test goes on and shows its other mismatches too.
double Get(const std::string& c, const std::string& key) {
  const auto& m = Ref().at(c);
  const auto it = m.find(key);
  if (it == m.end()) ADD_FAILURE() << c << ": no reference " << key;
  return it == m.end() ? std::nan("") : it->second;
}

// The bound scales with the expected value: want = 200 with tolerance 1e-13 allows 2e-11. For want
// = 0 only 1e-300 remains, so got must in effect be zero. A NaN on either side fails, since no
// comparison with it holds.
void ExpectRelative(double got, double want, double tolerance, const std::string& what) {
  EXPECT_LE(std::fabs(got - want), tolerance * std::fabs(want) + 1e-300)
      << what << ": got " << got << ", want " << want;
}

NonparametricResult RunFile(const std::string& file, const std::string& cls, const std::string& y,
                            const std::string& block = "") {
  // A bare file name is looked up in the test data, while one with a slash, such as the example
  // tables, is taken as a path.
  const std::string path = file.find('/') == std::string::npos
                               ? std::string(ONDREL_TEST_DATA) + "/nonparametric/" + file
                               : file;
  const Table t = LoadTableFile(path);
  NonparametricRequest r;
  r.fileName = file;
  r.classColumn = static_cast<std::size_t>(t.FindColumn(cls));
  r.responseColumn = static_cast<std::size_t>(t.FindColumn(y));
  // Leaving the block column unset is what selects Kruskal-Wallis; setting it selects Friedman.
  if (!block.empty()) r.blockColumn = static_cast<std::size_t>(t.FindColumn(block));
  // Numeric levels are named with this separator, and the names become part of the reference keys,
  // so a level 2.5 must not turn into "2,5".
  r.decimalSeparator = '.';
  return RunNonparametric(r, t);
}

// Whether levels i and j (indices into levels) share a group of the comparison.
bool ShareGroup(const RankComparison& c, std::size_t i, std::size_t j) {
  // Groups hold positions in c.order, not level indices, so both levels are translated first. With
  // order {1, 0, 2}, level 0 stands at position 1.
  std::size_t pi = 0, pj = 0;
  for (std::size_t p = 0; p < c.order.size(); ++p) {
    if (c.order[p] == i) pi = p;
    if (c.order[p] == j) pj = p;
  }
  // Both must occur in the same group. With groups {0, 1} and {1, 2}, positions 0 and 2 each
  // belong to one but never meet, so those levels differ.
  for (const auto& g : c.groups) {
    bool hasI = false, hasJ = false;
    for (const std::size_t p : g) {
      hasI = hasI || p == pi;
      hasJ = hasJ || p == pj;
    }
    if (hasI && hasJ) return true;
  }
  return false;
}

// Two levels share a group exactly when R's comparison finds no difference.
void ExpectGroupsMatchReference(const std::string& c, const RankComparison& cmp,
                                const std::vector<RankedLevel>& levels) {
  // A failed ASSERT in this helper leaves only the helper; the calling test carries on with its
  // next table.
  ASSERT_TRUE(cmp.made) << c << ": " << cmp.omitted;
  ExpectRelative(static_cast<double>(cmp.t), Get(c, "cmp.t"), 1e-12, c + " t");
  EXPECT_EQ(cmp.df, static_cast<long long>(Get(c, "cmp.df"))) << c;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    for (std::size_t j = i + 1; j < levels.size(); ++j) {
      // R names the pair in its own level order, which may differ from ours.
      const auto& m = Ref().at(c);
      auto it = m.find("sig:" + levels[i].name + ":" + levels[j].name);
      if (it == m.end()) it = m.find("sig:" + levels[j].name + ":" + levels[i].name);
      // Stops before the iterator is read below if neither order of the names is in the reference.
      ASSERT_NE(it, m.end()) << c << " " << levels[i].name << " " << levels[j].name;
      // A nonzero reference value means a significant difference, hence the negation: sharing a
      // group must go with 0.
      EXPECT_EQ(!ShareGroup(cmp, i, j), it->second != 0)
          << c << ": " << levels[i].name << " x " << levels[j].name;
    }
  }
}

TEST(KruskalWallisReferenceTest, AgainstR) {
  struct Case {
    const char* name;
    const char* file;
    const char* cls;
    const char* y;
  };
  for (const Case& c :
       {Case{"mucociliar", "mucociliar.csv", "grupo", "eficiencia"},
        Case{"ozonio", "ozonio.csv", "mes", "ozonio"},
        Case{"milho", "milho.csv", "metodo", "producao"},
        Case{"cultivares", ONDREL_EXAMPLES "/dic_cultivares.csv", "cultivar", "producao"}}) {
    SCOPED_TRACE(c.name);
    const NonparametricResult r = RunFile(c.file, c.cls, c.y);
    // Guards the dereference that follows and prints the reason for a refusal. It ends the whole
    // test, so the tables after this one are not tried.
    ASSERT_TRUE(r.kruskalWallis) << r.refusal;
    const KruskalWallisResult& kw = *r.kruskalWallis;
    EXPECT_EQ(r.records.used, static_cast<std::size_t>(Get(c.name, "used")));
    ExpectRelative(static_cast<double>(kw.h), Get(c.name, "h"), 1e-13, "H");
    ExpectRelative(static_cast<double>(kw.tieCorrection), Get(c.name, "C"), 1e-14, "C");
    ExpectRelative(static_cast<double>(kw.correctedH), Get(c.name, "corrected"), 1e-13, "H/C");
    EXPECT_EQ(kw.df, static_cast<long long>(Get(c.name, "df")));
    // The tail probability magnifies error in the statistic, so its tolerance is wider. With 2 df,
    // p = exp(-x/2), and at x = 30 a relative slip of 1e-13 in x becomes about 1.5e-12 in p.
    ExpectRelative(static_cast<double>(kw.p), Get(c.name, "p"), 1e-10, "p");
    ExpectRelative(static_cast<double>(kw.rankVariance), Get(c.name, "S2"), 1e-13, "S2");
    for (const RankedLevel& l : kw.levels) {
      EXPECT_EQ(l.count, static_cast<std::size_t>(Get(c.name, "n:" + l.name))) << l.name;
      // Tied ranks are averages of whole numbers, so rank sums are multiples of 1/2 and exact in
      // binary; that allows so tight a tolerance.
      ExpectRelative(static_cast<double>(l.rankSum), Get(c.name, "ranksum:" + l.name), 1e-15,
                     "rank sum " + l.name);
      ExpectRelative(static_cast<double>(l.median), Get(c.name, "median:" + l.name), 1e-15,
                     "median " + l.name);
    }
    ExpectGroupsMatchReference(c.name, kw.comparison, kw.levels);
  }
}

TEST(FriedmanReferenceTest, AgainstR) {
  struct Case {
    const char* name;
    const char* file;
    const char* cls;
    const char* y;
    const char* block;
  };
  for (const Case& c :
       {Case{"contorno", "contorno.csv", "metodo", "tempo", "jogador"},
        Case{"doses", ONDREL_EXAMPLES "/dbc_doses.csv", "dose", "altura", "bloco"}}) {
    SCOPED_TRACE(c.name);
    const NonparametricResult r = RunFile(c.file, c.cls, c.y, c.block);
    ASSERT_TRUE(r.friedman) << r.refusal;
    const FriedmanResult& f = *r.friedman;
    EXPECT_EQ(f.blocks, static_cast<std::size_t>(Get(c.name, "blocks")));
    ExpectRelative(static_cast<double>(f.statistic), Get(c.name, "fr"), 1e-13, "Fr");
    ExpectRelative(static_cast<double>(f.tieCorrection), Get(c.name, "C"), 1e-13, "C");
    ExpectRelative(static_cast<double>(f.correctedStatistic), Get(c.name, "corrected"), 1e-13,
                   "Fr/C");
    // The same statistic is held against a second reference key, so both reference values must
    // agree with the engine and, within about 2e-13, with each other.
    ExpectRelative(static_cast<double>(f.correctedStatistic), Get(c.name, "conoverT1"), 1e-13,
                   "T1");
    EXPECT_EQ(f.df, static_cast<long long>(Get(c.name, "df")));
    ExpectRelative(static_cast<double>(f.p), Get(c.name, "p"), 1e-10, "p");
    // F has no value when every block ranks the treatments alike, so its presence is checked
    // before it is read.
    ASSERT_TRUE(f.f);
    // F follows from Fr/C with b blocks and k treatments as (b - 1) Fr/C / (b (k - 1) - Fr/C). For
    // 22 blocks, 3 treatments and Fr/C = 11.143 that is 21 * 11.143 / 32.857, about 7.12.
    ExpectRelative(static_cast<double>(*f.f), Get(c.name, "F"), 1e-13, "F");
    ExpectRelative(static_cast<double>(f.fP), Get(c.name, "F.p"), 1e-9, "P(F)");
    for (const RankedLevel& l : f.levels) {
      ExpectRelative(static_cast<double>(l.rankSum), Get(c.name, "ranksum:" + l.name), 1e-15,
                     "rank sum " + l.name);
      ExpectRelative(static_cast<double>(l.median), Get(c.name, "median:" + l.name), 1e-15,
                     "median " + l.name);
    }
    // Every treatment occurs once in each block, so one critical difference serves all pairs and
    // the smallest stands for them.
    ExpectRelative(static_cast<double>(f.comparison.smallestDifference), Get(c.name, "cd"), 1e-12,
                   "critical difference");
    ExpectGroupsMatchReference(c.name, f.comparison, f.levels);
  }
}

// The values as the books print them.
TEST(PublishedValuesTest, HollanderWolfeAndConover) {
  // Hollander & Wolfe (1973), p. 116: H = 0.77143 (no ties), p = 0.68.
  const NonparametricResult muco = RunFile("mucociliar.csv", "grupo", "eficiencia");
  ASSERT_TRUE(muco.kruskalWallis);
  // The tolerances again are half a unit of the last printed decimal, here the fifth for H and the
  // second for p.
  EXPECT_NEAR(static_cast<double>(muco.kruskalWallis->correctedH), 0.77143, 5e-6);
  EXPECT_NEAR(static_cast<double>(muco.kruskalWallis->p), 0.68, 5e-3);
  // Hollander & Wolfe (1973), p. 140: S = 11.143 corrected for ties, p = 0.003805.
  const NonparametricResult rounding = RunFile("contorno.csv", "metodo", "tempo", "jogador");
  ASSERT_TRUE(rounding.friedman);
  EXPECT_NEAR(static_cast<double>(rounding.friedman->correctedStatistic), 11.143, 5e-4);
  // With 3 treatments there are 2 df, and exp(-11.143 / 2) = 0.003805 confirms that the two
  // printed values belong together.
  EXPECT_NEAR(static_cast<double>(rounding.friedman->p), 0.003805, 5e-7);
  // Conover (1999), Example 5.2.1: rank sums 196.5, 153, 207, 38.5.
  const NonparametricResult corn = RunFile("milho.csv", "metodo", "producao");
  ASSERT_TRUE(corn.kruskalWallis);
  // In the order of the levels. They add up to 595 = 34 * 35 / 2, the sum of the ranks of 34
  // records, and halves are exact in binary, so plain equality is used.
  const double sums[] = {196.5, 153, 207, 38.5};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(static_cast<double>(corn.kruskalWallis->levels[i].rankSum), sums[i]);
  }
}

}  // namespace
}  // namespace ondrel::nonparametric
