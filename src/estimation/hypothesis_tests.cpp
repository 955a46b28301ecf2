/*
 * Runs the tests on a mean, a proportion, a variance and a difference of two means from values
 * typed as text. RunTest picks a runner by parameter; the runner parses the fields, refuses bad
 * input with one message, calls the matching calculation, stores its result and then appends the
 * report. Because checking comes before the first AppendLine, a refused form leaves the report
 * unchanged. The calculations take plain numbers and do no checking, so direct callers must meet
 * the same conditions the runners enforce. Positions in the field array are tied to the order
 * given by TestFieldSetup.
 */
#include "estimation/hypothesis_tests.h"

#include <climits>
#include <cmath>
#include <optional>

#include "core/number_format.h"
#include "core/typed_input.h"
#include "estimation/estimation_blocks.h"
#include "estimation/estimation_messages.h"
#include "numerics/checked_math.h"
#include "numerics/probability.h"

namespace ondrel::estimation {

namespace {

// Text that did not parse fails as well, so a caller may dereference the level once this has
// returned true. The ends 0 and 1 are excluded.
bool InOpenUnit(const std::optional<Extended>& a) {
  return a && *a > 0 && *a < 1;
}

// The two-sided note tells the reader to halve the printed probability. The variance test leaves
// it out, since its report gives rejection limits instead of a probability.
void OpenOneSampleBlock(Report& out, bool twoSidedNote, int n) {
  out.AppendLine(UnderscoreLine());
  if (twoSidedNote) {
    out.AppendLine("Obs. Esse teste é bilateral!");
    out.AppendLine("Para obter a significância do correspondente unilateral,");
    out.AppendLine("divida o valor calculado do nível de significância por 2");
    out.AppendLine(UnderscoreLine());
  }
  out.AppendLine("Tamanho da amostra:         " + FormatInteger(n, 18));
}

std::string F18(Extended x) {
  return FormatFixed(x, 18, 6);
}

// Fields are read as mean, size, level, variance. The optionals are dereferenced only after the
// check below has found all of them filled.
bool RunMeanTest(const TestFields& f, Report& out, Prompter& prompter, HypothesisTestResult& r) {
  const auto mean = ParseTypedNumber(f.values[0]);
  const auto n = ParseTypedInteger(f.values[1]);
  const auto alpha = ParseTypedNumber(f.values[2]);
  const auto variance = ParseTypedNumber(f.values[3]);
  const auto h0 = ParseTypedNumber(f.h0);
  // The emptiness tests must stay to the left of the dereferences, as || stops at the first true
  // operand. A size of 1 would leave no degrees of freedom, and a zero variance would put zero
  // under the fraction in TestMean.
  if (!mean || !n || !InOpenUnit(alpha) || !variance || !h0 || *n <= 1 || *variance <= 0) {
    prompter.Information(messages::kTestMean);
    return false;
  }
  const MeanTest t = TestMean(*mean, *n, *variance, *h0);
  r.mean = t;
  r.alpha = *alpha;
  r.h0 = *h0;
  OpenOneSampleBlock(out, true, *n);
  out.AppendLine("Média da amostra:           " + F18(*mean));
  out.AppendLine("Variância da amostra:       " + F18(*variance));
  out.AppendLine("Teste da  hipótese: Ho: m = " + F18(*h0));
  out.AppendLine("t calculado: tc =           " + F18(t.tc));
  out.AppendLine("Probabilidade:    P(t>|tc|)=" + F18(t.P));
  // Equality rejects, as P must exceed alpha to keep the hypothesis.
  out.AppendLine(DecisionLine(!(t.P > *alpha), *alpha));
  out.AppendLine(UnderscoreLine());
  return true;
}

bool RunProportionTest(const TestFields& f, Report& out, Prompter& prompter,
                       HypothesisTestResult& r) {
  const auto y = ParseTypedInteger(f.values[0]);
  const auto n = ParseTypedInteger(f.values[1]);
  const auto alpha = ParseTypedNumber(f.values[2]);
  const auto p0 = ParseTypedNumber(f.h0);
  // A hypothesised proportion of exactly 0 or 1 is accepted; TestProportion has a separate branch
  // for it. The count may be anything from 0 to n.
  if (!y || !n || !InOpenUnit(alpha) || !p0 || *n <= 1 || *y < 0 || *y > *n || *p0 < 0 || *p0 > 1) {
    prompter.Information(messages::kTestProportion);
    return false;
  }
  const ProportionTest t = TestProportion(*y, *n, *p0);
  r.proportion = t;
  r.alpha = *alpha;
  r.h0 = *p0;
  OpenOneSampleBlock(out, true, *n);
  out.AppendLine("Obs. Hipóteses testadas via aproximação normal");
  out.AppendLine("Proporção amostral:         " +
                 F18(static_cast<Extended>(*y) / static_cast<Extended>(*n)));
  out.AppendLine("Número de sucessos:         " + FormatFixed(*y, 18, 0));
  out.AppendLine("Teste da  hipótese: Ho: p = " + F18(*p0));
  out.AppendLine("z calculado. zc =           " + F18(t.zc));
  out.AppendLine("Probabilidade:    P(z>|zc|)=" + F18(t.P));
  out.AppendLine(DecisionLine(!(t.P > *alpha), *alpha));
  out.AppendLine(UnderscoreLine());
  return true;
}

// The value called sigma0 is a variance, not a standard deviation: it divides the statistic
// directly, without being squared. It must be positive for that reason.
bool RunVarianceTest(const TestFields& f, Report& out, Prompter& prompter,
                     HypothesisTestResult& r) {
  const auto variance = ParseTypedNumber(f.values[0]);
  const auto n = ParseTypedInteger(f.values[1]);
  const auto alpha = ParseTypedNumber(f.values[2]);
  const auto sigma0 = ParseTypedNumber(f.h0);
  if (!variance || !n || !InOpenUnit(alpha) || !sigma0 || *n <= 1 || *variance <= 0 ||
      *sigma0 <= 0) {
    prompter.Information(messages::kTestVariance);
    return false;
  }
  const VarianceTest t = TestVariance(*variance, *n, *alpha, *sigma0);
  r.variance = t;
  r.alpha = *alpha;
  r.h0 = *sigma0;
  OpenOneSampleBlock(out, false, *n);
  out.AppendLine("Variância amostral:         " + F18(*variance));
  out.AppendLine("Teste da  hipótese: Ho: V = " + F18(*sigma0));
  out.AppendLine("Contra   Ha: V diferente de " + F18(*sigma0));
  out.AppendLine("Qui-quadrado calculado: X2c=" + F18(t.X2c));
  out.AppendLine("Limite da região inferior de rejeição:" + F18(t.L));
  out.AppendLine("Limite da região superior de rejeição:" + F18(t.U));
  // A statistic on a limit rejects.
  out.AppendLine(DecisionLine(!(t.L < t.X2c && t.X2c < t.U), *alpha));
  out.AppendLine(UnderscoreLine());
  return true;
}

// The order is mean 1, size 1, mean 2, size 2, variance 1, variance 2, level, as laid out by
// EstimationFieldSetup for a difference. Here the level is the last field, not the third.
bool RunDifferenceTest(const TestFields& f, Report& out, Prompter& prompter,
                       HypothesisTestResult& r) {
  const auto mean1 = ParseTypedNumber(f.values[0]);
  const auto n1 = ParseTypedInteger(f.values[1]);
  const auto mean2 = ParseTypedNumber(f.values[2]);
  const auto n2 = ParseTypedInteger(f.values[3]);
  const auto v1 = ParseTypedNumber(f.values[4]);
  const auto v2 = ParseTypedNumber(f.values[5]);
  const auto alpha = ParseTypedNumber(f.values[6]);
  const auto d0 = ParseTypedNumber(f.h0);
  // n1 + n2 - 2 degrees of freedom must stay an integer of the t distribution.
  if (!mean1 || !n1 || !mean2 || !n2 || !v1 || !v2 || !alpha || !d0 ||
      !ValidTwoSamples({*mean1, *n1, *mean2, *n2, *v1, *v2}, *alpha) ||
      static_cast<long long>(*n1) + *n2 - 2 > INT_MAX) {
    prompter.Information(messages::kTestDifference);
    return false;
  }
  // From here on the numbers are known to be valid. The report gives the F test first and then
  // both t tests, leaving the reader to choose by the verdict on the variances.
  const TwoSamples s{*mean1, *n1, *mean2, *n2, *v1, *v2};
  const DifferenceTest t = TestDifference(s, *d0);
  r.difference = t;
  r.alpha = *alpha;
  r.h0 = *d0;
  const Extended diff = s.mean1 - s.mean2;
  const std::string level = FormatFixed(100 * *alpha, 12, 5);
  WriteSampleStatisticsBlock(out, s);
  WriteVarianceRatioTest(out, t.F);
  out.AppendLine(DashLine());
  out.AppendLine("Situação em que as variâncias são consideradas homogêneas");
  out.AppendLine(DashLine());
  out.AppendLine("Estimativa por ponto de m1-m2: " + FormatFixed(diff, 14, 5));
  out.AppendLine("Variância combinada (pooled): " + FormatFixed(t.pooledVariance, 14, 6));
  out.AppendLine("Graus de liberdade:    " + FormatInteger(t.df, 14));
  out.AppendLine("Nível de significância: " + level + "%");
  out.AppendLine("Teste da  hipótese: Ho: m1-m2 = " + F18(*d0));
  out.AppendLine("t calculado: tc =           " + F18(t.tc));
  out.AppendLine("Probabilidade:    P(t>|tc|)=" + F18(t.P));
  out.AppendLine(DecisionLine(!(t.P > *alpha), *alpha));
  out.AppendLine(DashLine());
  out.AppendLine("Situação em que as variâncias não são consideradas homogêneas");
  out.AppendLine(DashLine());
  out.AppendLine("Estimativa por ponto de m1-m2: " + FormatFixed(diff, 14, 5));
  // Shown without decimals because the probability is taken at a whole number of degrees of
  // freedom; the result structure keeps the fraction.
  out.AppendLine("Graus de liberdade:    " + FormatFixed(t.nu, 14, 0));
  out.AppendLine("Nível de significância:" + level);
  out.AppendLine("Teste da  hipótese: Ho: m1-m2 = " + F18(*d0));
  out.AppendLine("t calculado: tc =           " + F18(t.tcWelch));
  out.AppendLine("Probabilidade:    P(t>|tc|)=" + F18(t.PWelch));
  out.AppendLine(DecisionLine(!(t.PWelch > *alpha), *alpha));
  out.AppendLine(DashLine());
  return true;
}

}  // namespace

// Parameters without a test of their own fall to the difference of means, as they also do in
// TestFieldSetup and RunTest.
std::string TestTitle(Parameter p) {
  switch (p) {
    case Parameter::Mean:
      return "Hipóteses sobre médias";
    case Parameter::Proportion:
      return "Hipóteses sobre proporções";
    case Parameter::Variance:
      return "Hipóteses sobre variâncias";
    default:
      return "Hipóteses sobre diferenças de médias";
  }
}

std::string HypothesisLabel(Parameter p) {
  return p == Parameter::MeanDifference ? "Ho: Diferença de médias igual a: "
                                        : "Ho: Parâmetro igual a: ";
}

// The position of an entry here is the index its runner reads from TestFields::values, so
// reordering a list means changing the runner too. The level starts at 0.05.
std::vector<FieldSetup> TestFieldSetup(Parameter p) {
  const FieldSetup level{"Nível de significância", "0.05"};
  switch (p) {
    case Parameter::Mean:
      return {
          {"Média amostral", ""}, {"Tamanho da amostra", ""}, level, {"Variância da amostra", ""}};
    case Parameter::Proportion:
      return {{"Número de sucessos (y)", ""}, {"Tamanho da amostra (n)", ""}, level};
    case Parameter::Variance:
      return {{"Variância amostral", ""}, {"Tamanho da amostra", ""}, level};
    default:
      return EstimationFieldSetup(Parameter::MeanDifference);
  }
}

bool RunTest(Parameter p, const TestFields& fields, Report& out, Prompter& prompter,
             HypothesisTestResult& result) {
  // Work goes into a local result, which is copied out only on success; that is what keeps the
  // caller's object untouched when the form is refused.
  HypothesisTestResult r;
  r.parameter = p;
  bool done = false;
  switch (p) {
    case Parameter::Mean:
      done = RunMeanTest(fields, out, prompter, r);
      break;
    case Parameter::Proportion:
      done = RunProportionTest(fields, out, prompter, r);
      break;
    case Parameter::Variance:
      done = RunVarianceTest(fields, out, prompter, r);
      break;
    default:
      done = RunDifferenceTest(fields, out, prompter, r);
      break;
  }
  if (done) result = r;
  return done;
}

bool RunTest(Parameter p, const TestFields& fields, Report& out, Prompter& prompter) {
  HypothesisTestResult unused;
  return RunTest(p, fields, out, prompter, unused);
}

// Divides the distance from h0 by the standard error. With mean 10.5, h0 10, variance 4 and n 25
// the error is sqrt(4 / 25) = 0.4, so tc = 1.25 on 24 degrees of freedom. Needs n > 1 and a
// positive variance.
MeanTest TestMean(Extended mean, int n, Extended variance, Extended h0) {
  MeanTest t;
  t.tc = (mean - h0) / std::sqrt(variance / n);
  t.P = TTwoSidedProbability(n - 1, t.tc);
  return t;
}

// The standard error uses the hypothesised p0, not the sample proportion. For y = 60, n = 100 and
// p0 = 0.5 it is sqrt(0.25 / 100) = 0.05, so zc = 0.1 / 0.05 = 2 and P is about 0.0455.
ProportionTest TestProportion(int y, int n, Extended p0) {
  ProportionTest t;
  const Extended p = static_cast<Extended>(y) / static_cast<Extended>(n);
  if (p0 != 0 && p0 != 1) {
    t.zc = (p - p0) / std::sqrt(p0 * (1 - p0) / n);
  } else {
    // No standard error under the hypothesis: any departure counts as huge.
    t.zc = p != p0 ? 998 : 0;
  }
  // The absolute value makes the probability two-sided. A zc of 0 gives P = 1, and the 998 set
  // above gives a P of practically 0, so it rejects.
  t.P = 2 * (1 - NormalCdf(std::fabs(t.zc)));
  return t;
}

// Alpha is split evenly between the two tails. With variance 6, n 11, sigma0 4 and alpha 0.05, X2c
// = 10 * 6 / 4 = 15 lies between the limits of about 3.247 and 20.483, so the hypothesis stands.
VarianceTest TestVariance(Extended variance, int n, Extended alpha, Extended sigma0) {
  VarianceTest t;
  t.X2c = (n - 1) * variance / sigma0;
  t.L = ChiSquareQuantile(n - 1, alpha / 2);
  t.U = ChiSquareQuantile(n - 1, 1 - alpha / 2);
  return t;
}

// Computes the pooled and the separate-variance t test side by side. Both share the numerator, the
// difference of means less d0, and differ in standard error and degrees of freedom.
DifferenceTest TestDifference(const TwoSamples& s, Extended d0) {
  DifferenceTest t;
  t.F = TestEqualVariances(s);
  // Copies in Extended keep 1 / n1 below from being an integer division, which would give 0.
  const Extended n1 = s.n1;
  const Extended n2 = s.n2;
  // Widened before adding, so two large sizes cannot overflow int. The cast back to int below
  // relies on the limit RunDifferenceTest puts on the sum.
  t.df = static_cast<long long>(s.n1) + s.n2 - 2;
  t.pooledVariance = ((n1 - 1) * s.var1 + (n2 - 1) * s.var2) / static_cast<Extended>(t.df);
  t.tc = (s.mean1 - s.mean2 - d0) / std::sqrt((1 / n1 + 1 / n2) * t.pooledVariance);
  t.P = TTwoSidedProbability(static_cast<int>(t.df), t.tc);
  const Extended a1 = s.var1 / n1;
  const Extended a2 = s.var2 / n2;
  // For variances 4 and 1 with sizes 10 and 20, a1 = 0.4 and a2 = 0.05, giving about 11.3 degrees
  // of freedom against 28 for the pooled test.
  t.nu = (a1 + a2) * (a1 + a2) / (a1 * a1 / (n1 - 1) + a2 * a2 / (n2 - 1));
  // With both sizes at least 2 the exact formula does not fall below 1, so this guards against
  // rounding error.
  if (t.nu < 1) t.nu = 1;
  t.tcWelch = (s.mean1 - s.mean2 - d0) / std::sqrt(a1 + a2);
  // Halves to even, as the platform's Round.
  const int df = static_cast<int>(numerics_detail::RoundHalfEven(t.nu));
  t.PWelch = TTwoSidedProbability(df, t.tcWelch);
  return t;
}

}  // namespace ondrel::estimation
