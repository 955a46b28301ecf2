// The checks of the model's assumptions, the Box-Cox profile and the angular
// transformation, against R (tests/data/anova/assumptions/reference.R and its
// output): lm's residuals and fitted values, rstudent (externally studentized),
// shapiro.test, bartlett.test on the residuals, the Brown-Forsythe F by hand, and
// MASS::boxcox's profile.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include "anova/anova_engine.h"
#include "anova/anova_test_support.h"
#include "anova/assumptions.h"
#include "anova/box_cox.h"
#include "anova/transformations.h"
#include "core/number_text.h"
#include "core/scripted_prompter.h"
#include "table/table_io.h"

namespace ondrel::anova {
namespace {

using testing::MakeRequest;

// ONDREL_TEST_DATA is supplied by the build as a string literal. The trailing slash matters,
// because file names are appended to this path directly.
const std::string kDir = std::string(ONDREL_TEST_DATA) + "/anova/assumptions/";

// The end > p test drops the empty piece between two adjacent blanks, so columns padded with
// spaces still give clean fields. For "a  b", p goes 0, 2, 3: "a" is stored, the empty piece at 2
// is skipped, then "b" is stored.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p < line.size()) {
    const std::size_t q = line.find(' ', p);
    const std::size_t end = q == std::string::npos ? line.size() : q;
    if (end > p) out.push_back(line.substr(p, end - p));
    p = end + 1;
  }
  return out;
}

// ADD_FAILURE marks the test failed but lets it run on, which works in a function that returns a
// value, where an ASSERT would not compile. The 0 returned is a filler after that failure.
double Number(const std::string& text) {
  const auto v = ParseInvariantNumber(text);
  if (!v) ADD_FAILURE() << "not a number: [" << text << "]";
  return v.value_or(0);
}

// The reference lines, by their first two fields.
std::multimap<std::string, std::vector<double>> Reference() {
  // A multimap, because a key such as "rcbd record" comes back once for each record. Entries with
  // equal keys keep their order of insertion, here the order of the file.
  std::multimap<std::string, std::vector<double>> out;
  std::ifstream in(kDir + "reference.txt");
  std::string line;
  while (std::getline(in, line)) {
    const auto f = Fields(line);
    // Two fields make the key, so a line with fewer than three carries no value and is passed
    // over.
    if (f.size() < 3) continue;
    std::vector<double> values;
    for (std::size_t i = 2; i < f.size(); ++i) values.push_back(Number(f[i]));
    out.emplace(f[0] + " " + f[1], values);
  }
  return out;
}

struct Checked {
  AnovaResult result;
  std::string report;
};

// Runs the whole engine on one reference table with the untransformed response y. The argument
// line counts the model lines from 1 and picks the term whose levels are compared for homogeneity:
// with {"A", "B", "A*B"}, 3 means A*B. At 0 no assumption check is asked for, as in the Box-Cox
// test.
Checked RunChecks(const std::string& file, const std::vector<std::string>& lines, int line,
                  bool boxCox = false) {
  const Table t = LoadTableFile(kDir + file);
  AnovaRequest request = MakeRequest(t, lines, {{"y", {}}});
  if (line > 0) request.assumptionLines.push_back(line);
  request.boxCox = boxCox;
  ScriptedPrompter prompter;
  Report report;
  Checked out;
  out.result = RunAnova(request, t, report, prompter, nullptr);
  out.report = report.Text();
  return out;
}

// Compares one set of checks with the reference lines whose first field is name. An ASSERT that
// fails here leaves this function only; the calling test goes on.
void ExpectLikeR(const std::string& name, const AssumptionChecks& c) {
  const auto ref = Reference();
  const auto records = ref.equal_range(name + " record");
  std::size_t i = 0;
  for (auto it = records.first; it != records.second; ++it, ++i) {
    const auto& v = it->second;  // index, residual, fitted, rstudent
    // The reference counts records from 1 and the vectors count from 0, so record 14 is found at
    // index 13.
    const auto r = static_cast<std::size_t>(v[0]) - 1;
    ASSERT_LT(r, c.residuals.size());
    EXPECT_NEAR(c.residuals[r], v[1], 1e-9) << name << " " << r;
    EXPECT_NEAR(c.fitted[r], v[2], 1e-9) << name << " " << r;
    // The tolerance is absolute up to a size of 1 and relative beyond it: a residual of 11.9 may
    // differ by 1.19e-8.
    EXPECT_NEAR(c.studentized[r], v[3], 1e-9 * std::max(1.0, std::fabs(v[3]))) << name << " " << r;
  }
  // The loop visits the reference records only. This equality catches a record that the engine
  // analysed and the reference lacks, or the reverse.
  EXPECT_EQ(i, c.n);
  const auto& sw = ref.find(name + " shapiro")->second;
  EXPECT_NEAR(static_cast<double>(c.shapiroW), sw[0], 1e-9);
  // Relative to the expected probability, since an absolute bound would let a very small one pass
  // with no correct digit.
  EXPECT_NEAR(static_cast<double>(c.shapiroP), sw[1], 1e-6 * sw[1]);
  ASSERT_EQ(c.homogeneity.size(), 1u);
  const HomogeneityTest& h = c.homogeneity[0];
  const auto& b = ref.find(name + " bartlett")->second;
  ASSERT_TRUE(h.bartlettComputed) << h.bartlettReason;
  EXPECT_NEAR(static_cast<double>(h.bartlett), b[0], 1e-10 * b[0]);
  // Bartlett's statistic has one degree of freedom fewer than there are groups: 4 levels of trat
  // give 3, and the five occupied cells of A*B give 4.
  EXPECT_EQ(static_cast<double>(h.groups - 1), b[1]);
  EXPECT_NEAR(static_cast<double>(h.bartlettP), b[2], 1e-10);
  const auto& l = ref.find(name + " levene")->second;
  ASSERT_TRUE(h.leveneComputed) << h.leveneReason;
  EXPECT_NEAR(static_cast<double>(h.levene), l[0], 1e-10 * l[0]);
  EXPECT_EQ(h.leveneDf1, static_cast<int>(l[1]));
  EXPECT_EQ(h.leveneDf2, static_cast<int>(l[2]));
  EXPECT_NEAR(static_cast<double>(h.leveneP), l[3], 1e-10);
}

TEST(Assumptions, RandomisedBlocksLikeR) {
  const Checked run = RunChecks("rcbd.csv", {"trat", "bloco"}, 1);
  ASSERT_EQ(run.result.tables.size(), 1u);
  const auto& c = run.result.tables[0].assumptions;
  ASSERT_TRUE(c.has_value());
  ExpectLikeR("rcbd", *c);
  // Record 14 was moved 6.5 up: its studentized residual is 11.9, the only one past 3.
  ASSERT_EQ(c->outliers.size(), 1u);
  // The result holds the record's index from 0, while the report prints 14 for the same record.
  EXPECT_EQ(c->outliers[0].record, 13u);
  EXPECT_NEAR(static_cast<double>(c->outliers[0].fitted), 25.776, 1e-9);
  const std::string d = std::string(80, '-') + "\r\n";
  // Title, rules and first test are searched as one string, so their order and the CR LF ends are
  // checked too. W stops after four decimals with a decimal comma.
  EXPECT_NE(run.report.find(d + "Pressupostos do modelo (resíduos da ANAVA)\r\n" + d +
                            "Normalidade dos resíduos (Shapiro-Wilk)\r\n  n: 20  W: 0,8465"),
            std::string::npos)
      << run.report;
  EXPECT_NE(run.report.find("Homogeneidade das variâncias entre os níveis de trat (4 níveis)\r\n"
                            "  Bartlett:                K²: 8,0167"),
            std::string::npos);
  EXPECT_NE(run.report.find("  Levene (Brown-Forsythe): F: 0,4188"), std::string::npos);
  EXPECT_NE(run.report.find("Resíduos estudentizados (externamente) além de ±3: 1\r\n"),
            std::string::npos);
  // The columns are record, observed value, fitted value and residual: 30.2 - 25.776 = 4.424. This
  // row is printed with decimal points, unlike the test statistics above it.
  EXPECT_NE(run.report.find("\r\n        14        30.200000        25.776000         4.424000"),
            std::string::npos);
}

TEST(Assumptions, UnbalancedCellsWithAnEmptyOneLikeR) {
  // A*B with cell (3, 2) empty: the fit is the least-squares one on the cells, and
  // the levels of A*B are its five occupied cells.
  const Checked run = RunChecks("unbalanced.csv", {"A", "B", "A*B"}, 3);
  ASSERT_EQ(run.result.tables.size(), 1u);
  ASSERT_TRUE(run.result.tables[0].assumptions.has_value());
  ExpectLikeR("unbalanced", *run.result.tables[0].assumptions);
  EXPECT_TRUE(run.result.tables[0].assumptions->outliers.empty());
}

TEST(Assumptions, GroupsTooSmallAreNamedNotComputed) {
  HomogeneityTest t;
  // One observation has no variance of its own, so the second group alone stops the test.
  BartlettTest({{1.0, 2.0, 4.0}, {3.0}}, t);
  EXPECT_FALSE(t.bartlettComputed);
  EXPECT_EQ(t.bartlettReason, "nível com menos de duas observações");
  HomogeneityTest flat;
  // Both groups are large enough here, but {3, 3} has variance 0, and Bartlett's statistic needs
  // the logarithm of each group's variance.
  BartlettTest({{1.0, 2.0}, {3.0, 3.0}}, flat);
  EXPECT_EQ(flat.bartlettReason, "nível sem variação");
  // Brown-Forsythe by hand: deviations from the medians 2 and 10 are {1, 0, 2} and
  // {2, 0, 2}: means 1 and 4/3, grand 7/6; between 3·(1/6)²·2 = 1/6, within 2 + 8/3.
  HomogeneityTest bf;
  BrownForsytheTest({{1.0, 2.0, 4.0}, {8.0, 10.0, 12.0}}, bf);
  ASSERT_TRUE(bf.leveneComputed);
  // That is (1/6) / (7/6) = 1/7, with 2 - 1 = 1 and 6 - 2 = 4 degrees of freedom.
  EXPECT_NEAR(static_cast<double>(bf.levene), (1.0 / 6) / ((2 + 8.0 / 3) / 4), 1e-15);
  EXPECT_EQ(bf.leveneDf1, 1);
  EXPECT_EQ(bf.leveneDf2, 4);
}

TEST(BoxCox, ProfileLikeMass) {
  const auto ref = Reference();
  const auto& best = ref.find("boxcox lambda")->second;
  const Checked run = RunChecks("boxcox.csv", {"trat"}, 0, true);
  ASSERT_EQ(run.result.tables.size(), 1u);
  const auto& p = run.result.tables[0].boxCox;
  ASSERT_TRUE(p.has_value());
  ASSERT_TRUE(p->computed) << p->reason;
  EXPECT_NEAR(static_cast<double>(p->lambda), best[0], 1e-7);
  EXPECT_TRUE(p->lowerReached);
  EXPECT_TRUE(p->upperReached);
  EXPECT_NEAR(static_cast<double>(p->lower), best[1], 1e-8);
  EXPECT_NEAR(static_cast<double>(p->upper), best[2], 1e-8);
  // Of the usual powers, 0 is the nearest to the estimate 0.0961.
  EXPECT_EQ(p->suggestion, 0);  // the logarithm lies in [-0.21; 0.40]
  EXPECT_NE(run.report.find("Sugestão (potência usual): 0 (Ln(Y))\r\n"), std::string::npos);
  // λ and its limits to four places (MASS: 0.0961, -0.2144, 0.4040), the places the
  // search holds; the comma is the request's default separator.
  EXPECT_NE(run.report.find("Lambda de máxima verossimilhança: 0,0961\r\n"
                            "Intervalo de 95 %: [-0,2144; 0,4040]\r\n"),
            std::string::npos)
      << run.report;
  // MASS's profile and ours, -n/2 ln(SSE(z)/n), are n/2 ln n - sum ln y apart at every
  // power.
  const Table t = LoadTableFile(kDir + "boxcox.csv");
  // The profile is built directly from the data here, without RunAnova, so that single powers can
  // be evaluated; boxCox therefore needs no setting in this request.
  const AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
  const WorkingData data(t);
  const Response response = data.MakeResponse(1, 0, {0});
  const BoxCoxLikelihood likelihood(request, data, response);
  const auto& sumLog = ref.find("boxcox sumlog")->second;
  // sumLog holds the sum of ln y first and n second.
  const double shift = sumLog[1] / 2 * std::log(sumLog[1]) - sumLog[0];
  // The two bounds enclose every line with this key; each gives a power and MASS's log-likelihood
  // at that power.
  for (auto it = ref.lower_bound("boxcox loglik"); it != ref.upper_bound("boxcox loglik"); ++it) {
    const double l = it->second[0];
    EXPECT_NEAR(static_cast<double>(likelihood(l)), it->second[1] + shift, 1e-9) << l;
  }
}

// The profile's slope, which the search for the maximum and the interval follows,
// against central differences of the profile itself, on unequal replication and a
// two-way model (where the residuals must still be orthogonal to every fit).
TEST(BoxCox, SlopeIsTheProfilesDerivative) {
  // The levels p, q and r of a have 4, 2 and 4 records, and each of them occurs with both levels
  // of b.
  const Table t = testing::MakeTable(
      {{"a", true, {"p", "p", "p", "q", "q", "r", "r", "r", "r", "p"}},
       {"b", true, {"x", "y", "x", "y", "x", "y", "x", "y", "x", "y"}},
       {"y", false, testing::Nums({3.1, 4.7, 2.2, 8.9, 6.1, 5.5, 9.8, 12.4, 7.7, 4.0})}});
  const AnovaRequest request = MakeRequest(t, {"a", "b"}, {{"y", {}}});
  const WorkingData data(t);
  // Columns count from 0 in the order of the table above: y is 2, and the factors a and b are 0
  // and 1.
  const Response response = data.MakeResponse(2, 0, {0, 1});
  const BoxCoxLikelihood likelihood(request, data, response);
  ASSERT_TRUE(likelihood.Reason().empty());
  // 0 is the logarithm's case. At 1e-5 the expression (y^l - 1)/l loses digits by cancellation,
  // and the difference below spans zero, from -9e-5 to 1.1e-4, so a jump between the two cases
  // would show.
  for (const Extended l : {-2.0L, -0.3L, 0.0L, 1e-5L, 0.7L, 2.5L}) {
    const Extended h = 1e-4L;
    // The error of a central difference falls with h squared, here of the order of 1e-8, well
    // inside the tolerance of 1e-6.
    const Extended central = (likelihood(l + h) - likelihood(l - h)) / (2 * h);
    EXPECT_NEAR(static_cast<double>(likelihood.At(l).slope), static_cast<double>(central),
                1e-6 * (1 + std::fabs(static_cast<double>(central))))
        << static_cast<double>(l);
  }
}

TEST(BoxCox, RefusesValuesNotAboveZeroAndRoundsToTheUsualPowers) {
  // A single 0 in y is enough for the refusal, as neither its logarithm nor its negative powers
  // exist. The analysis of variance itself still gives its table.
  const Table t = testing::MakeTable(
      {{"trat", false, testing::Nums({1, 1, 2, 2})}, {"y", false, testing::Nums({0, 2, 3, 5})}});
  AnovaRequest request = MakeRequest(t, {"trat"}, {{"y", {}}});
  request.boxCox = true;
  ScriptedPrompter prompter;
  Report report;
  const AnovaResult result = RunAnova(request, t, report, prompter, nullptr);
  ASSERT_EQ(result.tables.size(), 1u);
  EXPECT_FALSE(result.tables[0].boxCox->computed);
  EXPECT_NE(report.Text().find("Não calculável: a variável tem valores menores ou iguais a zero."),
            std::string::npos);
  // Normally the nearest usual power wins: 0.3 is 0.2 from 0.5 and 0.3 from 0, so 0.5; 0.2 goes to
  // 0. An interval that holds 1 gives 1 even when another power is nearer, as for -0.9 in [-1.3;
  // 1.1]. Estimates beyond the scale end at 2 or -2, although these lie outside the intervals [3;
  // 4] and [-5; -3].
  const struct {
    double lambda, lower, upper, suggestion;
  } cases[] = {{0.96, 0.5, 1.4, 1},      {0.3, -0.1, 0.7, 0.5}, {0.2, -0.1, 0.7, 0}, {3.5, 3, 4, 2},
               {-0.7, -1.2, -0.1, -0.5}, {-0.9, -1.3, 1.1, 1},  {-4, -5, -3, -2}};
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<double>(BoxCoxSuggestion(c.lambda, c.lower, c.upper)), c.suggestion)
        << c.lambda;
  }
}

TEST(Transformations, AngularForProportionsAndPercentages) {
  // R: asin(sqrt(0.3)) and asin(sqrt(45/100)) (reference.txt, "arcsine").
  EXPECT_NEAR(static_cast<double>(*TransformValue(kArcsine, 0.3L)), 0.579639740363704, 1e-15);
  EXPECT_NEAR(static_cast<double>(*TransformValue(kArcsinePercent, 45)), 0.735314452816668, 1e-15);
  // The percentage is divided by 100 first, so 100 is the upper end of the domain: asin(1) is half
  // of pi.
  EXPECT_NEAR(static_cast<double>(*TransformValue(kArcsinePercent, 100)), M_PI / 2, 1e-15);
  EXPECT_EQ(*TransformValue(kArcsine, 0), 0);
  // Beyond 0 to 1, or 0 to 100 for percentages, no angle exists and the result is an empty
  // optional, not a NaN.
  EXPECT_FALSE(TransformValue(kArcsine, 1.2L));
  EXPECT_FALSE(TransformValue(kArcsine, -0.01L));
  EXPECT_FALSE(TransformValue(kArcsinePercent, 100.5L));
  EXPECT_EQ(TransformationReportName(kArcsine),
            "Arco seno da raiz quadrada de Y (proporção) - ASEN(SQRT( Y ))");
  EXPECT_EQ(TransformationCaption(kArcsinePercent), "ArcSen((X/100)^0.5)");
}

}  // namespace
}  // namespace ondrel::anova
