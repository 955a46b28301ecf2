/*
 * Estimates a parameter with its confidence interval from typed summary statistics.
 * EstimateFromFields parses and checks the form and returns a complete result or nothing, and
 * WriteSummaryEstimate turns such a result into report blocks; RunEstimation joins the two, so a
 * refused form writes nothing. The split lets the same result be output in another form than the
 * report. The interval functions below take checked numbers and report no errors themselves. The F
 * test and the two-sample check are also used by the hypothesis tests, so a change there affects
 * both.
 */
#include "estimation/summary_estimation.h"

#include <cmath>
#include <limits>
#include <optional>

#include "core/number_format.h"
#include "core/typed_input.h"
#include "estimation/estimation_blocks.h"
#include "estimation/estimation_messages.h"
#include "numerics/checked_math.h"
#include "numerics/probability.h"

namespace ondrel::estimation {

namespace {

using numerics_detail::Sqrt;

// False for text that did not parse, so the level may be dereferenced once this has passed.
bool InOpenUnit(const std::optional<Extended>& a) {
  return a && *a > 0 && *a < 1;
}

// Used for the Poisson bounds alone, whose degrees of freedom grow with twice the count; the
// variance, deviation and CV intervals call ChiSquareQuantile without naming a method.
Extended ChiQuantile(long long df, Extended p) {
  return ChiSquareQuantile(df, p, ChiSquareQuantileMethod::kApproximateFromDf3000);
}

// The labels carry the padding in front of the number, as WriteEstimateBlock adds none. The
// default branch stands for the coefficient of variation.
const char* EstimateLabel(Parameter p) {
  switch (p) {
    case Parameter::Mean:
      return "Média amostral:              ";
    case Parameter::Variance:
      return "Variância amostral:          ";
    case Parameter::StandardDeviation:
      return "Desvio padrão amostral:      ";
    default:
      return "Coeficiente de variação(CV)(0, 1):";
  }
}

// Covers the four parameters that have one statistic, one size and one interval. The first three
// fields have the same meaning for all of them; the mean alone reads a fourth, its variance.
std::optional<SummaryEstimate> RunOneSample(Parameter p, const ValueFields& f, Prompter& prompter) {
  const auto s = ParseTypedNumber(f[0]);
  const auto n = ParseTypedInteger(f[1]);
  const auto alpha = ParseTypedNumber(f[2]);
  // A variance or standard deviation below zero is no sample statistic.
  const bool badStatistic =
      !s || ((p == Parameter::Variance || p == Parameter::StandardDeviation) && *s < 0);
  const bool badSize = !n || *n <= 1;
  const bool badLevel = !alpha || *alpha >= 1 || *alpha <= 0;
  // The three checks are reported separately before giving up, so a form with several bad fields
  // shows a message for each. The checks special to the mean and to the CV come later, once these
  // have passed.
  if (badStatistic) prompter.Information(messages::kStatistic);
  if (badSize) prompter.Information(messages::kSampleSize);
  if (badLevel) prompter.Information(messages::kLevel);
  if (badStatistic || badSize || badLevel) return std::nullopt;

  Interval ci;
  switch (p) {
    case Parameter::Mean: {
      const auto v = ParseTypedNumber(f[3]);
      // A variance of zero is accepted: the standard error is then 0 and the interval shrinks to
      // the mean itself. The hypothesis test on a mean refuses it, because it would divide by that
      // error.
      if (!v || *v < 0) {
        prompter.Information(messages::kSampleVariance);
        return std::nullopt;
      }
      ci = MeanInterval(*s, *n, *alpha, *v);
      break;
    }
    case Parameter::Variance:
      ci = VarianceInterval(*s, *n, *alpha);
      break;
    case Parameter::StandardDeviation:
      ci = StandardDeviationInterval(*s, *n, *alpha);
      break;
    default:
      // Both ends are excluded, so a CV typed as a percentage, such as 15, is refused and must be
      // entered as 0.15.
      if (!(*s > 0 && *s < 1)) {
        prompter.Information(messages::kCvRange);
        return std::nullopt;
      }
      ci = CvInterval(*s, *n, *alpha);
      break;
  }
  SummaryEstimate e;
  e.parameter = p;
  e.statistic = *s;
  e.n = *n;
  e.alpha = *alpha;
  e.interval = ci;
  return e;
}

// Accepts counts from 0 to n. At the largest size allowed, 2(n + 1) is 2,000,000,002, still below
// the int limit of 2,147,483,647.
std::optional<SummaryEstimate> RunProportion(const ValueFields& f, Prompter& prompter) {
  const auto y = ParseTypedInteger(f[0]);
  const auto n = ParseTypedInteger(f[1]);
  const auto alpha = ParseTypedNumber(f[2]);
  // 2(n + 1) degrees of freedom must stay within the integers of the F quantile.
  const bool bad =
      !y || *y < 0 || !n || *n <= 1 || *n > 1000000000 || *n < *y || !InOpenUnit(alpha);
  if (bad) {
    prompter.Information(messages::kProportion);
    return std::nullopt;
  }
  SummaryEstimate e;
  e.parameter = Parameter::Proportion;
  // The statistic is the number of successes, not the proportion; WriteSummaryEstimate casts it
  // back to int and the block divides by n.
  e.statistic = static_cast<Extended>(*y);
  e.n = *n;
  e.alpha = *alpha;
  e.proportion = ProportionIntervals(*y, *n, *alpha);
  return e;
}

std::optional<SummaryEstimate> RunDifference(const ValueFields& f, Prompter& prompter) {
  const auto mean1 = ParseTypedNumber(f[0]);
  const auto n1 = ParseTypedInteger(f[1]);
  const auto mean2 = ParseTypedNumber(f[2]);
  const auto n2 = ParseTypedInteger(f[3]);
  const auto v1 = ParseTypedNumber(f[4]);
  const auto v2 = ParseTypedNumber(f[5]);
  const auto alpha = ParseTypedNumber(f[6]);
  // The emptiness checks must come before ValidTwoSamples, whose arguments dereference the values.
  if (!mean1 || !n1 || !mean2 || !n2 || !v1 || !v2 || !alpha ||
      !ValidTwoSamples({*mean1, *n1, *mean2, *n2, *v1, *v2}, *alpha)) {
    // Silence here would leave the user wondering why nothing happened.
    prompter.Information(messages::kDifference);
    return std::nullopt;
  }
  // The common statistic, n and interval are left at their defaults; readers of a difference must
  // use e.difference.
  SummaryEstimate e;
  e.parameter = Parameter::MeanDifference;
  e.alpha = *alpha;
  e.difference = EstimateDifference({*mean1, *n1, *mean2, *n2, *v1, *v2}, *alpha);
  return e;
}

}  // namespace

std::string EstimationTitle(Parameter p) {
  switch (p) {
    case Parameter::Mean:
      return "Estimação de médias";
    case Parameter::Proportion:
      return "Estimação de proporções";
    case Parameter::Variance:
      return "Estimação de variâncias";
    case Parameter::StandardDeviation:
      return "Estimação de desvio padrão";
    case Parameter::CoefficientOfVariation:
      return "Estimação de Coeficientes de Variação (CV)";
    case Parameter::MeanDifference:
      return "Estimação de diferenças de médias";
  }
  return {};
}

// An entry's position is the index at which EstimateFromFields reads it. The level is third in the
// one-sample forms and last for the difference, whose list the hypothesis tests share.
std::vector<FieldSetup> EstimationFieldSetup(Parameter p) {
  const FieldSetup level{"Nível de significância", "0.05"};
  switch (p) {
    case Parameter::Mean:
      return {
          {"Média amostral", ""}, {"Tamanho da amostra", ""}, level, {"Variância da amostra", ""}};
    case Parameter::Proportion:
      return {{"Número de sucessos (y)", ""}, {"Tamanho da amostra (n)", ""}, level};
    case Parameter::Variance:
      return {{"Variância amostral", ""}, {"Tamanho da amostra", ""}, level};
    case Parameter::StandardDeviation:
      return {{"Desvio padrão amostral", ""}, {"Tamanho da amostra", ""}, level};
    case Parameter::CoefficientOfVariation:
      return {{"Coeficiente de variação amostral", ""}, {"Tamanho da amostra", ""}, level};
    case Parameter::MeanDifference:
      return {{"Média da amostra 1", ""},
              {"Tamanho da amostra 1", ""},
              {"Média da amostra 2", ""},
              {"Tamanho da amostra 2", ""},
              {"Variância da amostra 1", ""},
              {"Variância da amostra 2", ""},
              level};
  }
  return {};
}

std::optional<SummaryEstimate> EstimateFromFields(Parameter p, const ValueFields& fields,
                                                  Prompter& prompter) {
  switch (p) {
    case Parameter::Proportion:
      return RunProportion(fields, prompter);
    case Parameter::MeanDifference:
      return RunDifference(fields, prompter);
    default:
      return RunOneSample(p, fields, prompter);
  }
}

void WriteSummaryEstimate(Report& out, const SummaryEstimate& e) {
  switch (e.parameter) {
    case Parameter::Proportion:
      // Writes one full block per method, so a single proportion yields eight of them.
      for (const ProportionInterval& kind : e.proportion) {
        WriteProportionBlock(out, kind, static_cast<int>(e.statistic), static_cast<int>(e.n),
                             e.alpha);
      }
      return;
    case Parameter::MeanDifference:
      if (e.difference) WriteDifferenceEstimate(out, *e.difference);
      return;
    default:
      WriteEstimateBlock(out, EstimateLabel(e.parameter), e.statistic, e.n, e.alpha, e.interval);
  }
}

bool RunEstimation(Parameter p, const ValueFields& fields, Report& out, Prompter& prompter) {
  const std::optional<SummaryEstimate> e = EstimateFromFields(p, fields, prompter);
  if (!e) return false;
  WriteSummaryEstimate(out, *e);
  return true;
}

// Symmetric about the mean: the half-width is the apinvte value at 1 - alpha / 2 times the
// standard error. For variance 4 and n 25 that error is sqrt(4 / 25) = 0.4.
Interval MeanInterval(Extended mean, int n, Extended alpha, Extended variance) {
  const Extended h = apinvte(n - 1, 1 - alpha / 2) * std::sqrt(variance / n);
  return {mean - h, mean + h};
}

// The quantiles change places: dividing by the larger one gives the lower bound. With variance 6,
// n 11 and alpha 0.05 the bounds are 60 / 20.483 = 2.93 and 60 / 3.247 = 18.48.
Interval VarianceInterval(Extended variance, int n, Extended alpha) {
  const Extended u = ChiSquareQuantile(n - 1, 1 - alpha / 2);
  const Extended l = ChiSquareQuantile(n - 1, alpha / 2);
  return {(n - 1) * variance / u, numerics_detail::Div((n - 1) * variance, l)};
}

// The variance interval on the square-root scale, with sd taken out of the root, so both bounds
// scale in proportion to sd.
Interval StandardDeviationInterval(Extended sd, int n, Extended alpha) {
  const Extended u = ChiSquareQuantile(n - 1, 1 - alpha / 2);
  const Extended l = ChiSquareQuantile(n - 1, alpha / 2);
  return {sd * std::sqrt((n - 1) / u), sd * Sqrt(numerics_detail::Div(n - 1, l))};
}

Interval CvInterval(Extended cv, int n, Extended alpha) {
  return CvIntervalOfQuantiles(cv, n, ChiSquareQuantile(n - 1, 1 - alpha / 2),
                               ChiSquareQuantile(n - 1, alpha / 2));
}

// Takes ready quantiles, the upper one first. A larger quantile makes the radicand larger and the
// bound smaller, so u yields the lower bound and l the upper.
Interval CvIntervalOfQuantiles(Extended cv, Extended n, Extended u, Extended l) {
  // McKay's bound has no finite value once its radicand is no longer positive
  // (small samples with a large coefficient): the bound is unbounded, not a fault.
  const auto bound = [&](Extended q) {
    // With cv 0.9, n 3 and q 0.05 this is (2.05 / 3 - 1) * 0.81 + 0.025, about -0.23, so that
    // bound becomes infinite.
    const Extended r = ((q + 2) / n - 1) * cv * cv + q / (n - 1);
    if (!(r > 0)) return std::copysign(std::numeric_limits<Extended>::infinity(), cv);
    return cv / std::sqrt(r);
  };
  return {bound(u), bound(l)};
}

// Builds the same interval by eight methods, in the order they are reported. Most start from [0,
// 1] and replace a bound only where its formula applies: with no successes the lower bound stays
// 0, and with successes throughout the upper stays 1. This also avoids dividing by y or n - y when
// they are zero. The two plain normal methods have no such guards. Needs n > 0 and y from 0 to n.
std::vector<ProportionInterval> ProportionIntervals(int yi, int ni, Extended alpha) {
  const Extended y = yi;
  const Extended n = ni;
  const Extended p = y / n;
  const Extended q = 1 - p;
  const Extended z = NormalQuantile(1 - alpha / 2);
  const Extended w = z * z;
  const bool none = yi == 0;
  const bool all = yi == ni;
  std::vector<ProportionInterval> out;

  Interval exact{0, 1};
  if (!none) {
    // Each bound has its own F quantile with its own degrees of freedom. For y = 0, n = 10 and
    // alpha 0.05 only the upper is computed: F2 is about 4.46 and the bound 1 / (1 + 10 / 4.46) =
    // 0.31.
    const Extended F1 = FQuantile(2 * (ni - yi + 1), 2 * yi, 1 - alpha / 2);
    exact.lower = 1 / (1 + (n - y + 1) * F1 / y);
  }
  if (!all) {
    const Extended F2 = FQuantile(2 * (yi + 1), 2 * (ni - yi), 1 - alpha / 2);
    exact.upper = 1 / (1 + (n - y) / ((y + 1) * F2));
  }
  out.push_back({"Intervalo exato", exact});

  // The bounds are not cut to [0, 1]. For y = 1, n = 10 and alpha 0.05, hn is about 0.186, so the
  // lower bound prints as about -0.086.
  const Extended hn = z * std::sqrt(p * q / n);
  out.push_back({"Aproximação normal", {p - hn, p + hn}});

  // Works on the angle whose squared sine is p, where the half-width depends on n and not on p,
  // then squares the sine to return. For y = 50, n = 100 and alpha 0.05 the bounds are about 0.403
  // and 0.597.
  const Extended as = std::asin(std::sqrt(p));
  const Extended ha = z / (2 * std::sqrt(n));
  const Extended sl = std::sin(as - ha);
  const Extended su = std::sin(as + ha);
  out.push_back({"Aproximação normal com convergência ArcSen", {sl * sl, su * su}});

  Interval poisson{0, 1};
  // The factor 2LL does the doubling in 64 bits. For y = 0, n = 100 and alpha 0.05 the upper bound
  // is 7.378 / 200, about 0.037.
  if (!none) poisson.lower = ChiQuantile(2LL * yi, alpha / 2) / (2 * n);
  if (!all) poisson.upper = ChiQuantile(2LL * (yi + 1), 1 - alpha / 2) / (2 * n);
  out.push_back({"Aproximação de Poisson", poisson});

  // The proportion moved half a count down for lower bounds and up for upper ones; y = 3 of 10
  // gives 0.25 and 0.35. Under the guards below a stays above 0 and b below 1, so the products
  // under the roots are positive. Blyth and Hall share both values.
  const Extended a = (y - 0.5L) / n;
  const Extended b = (y + 0.5L) / n;
  Interval blyth{0, 1};
  if (!none) {
    blyth.lower = (a + w / (2 * n) - z * Sqrt(a * (1 - a) / n + w / (4 * n * n))) / (1 + w / n);
  }
  if (!all) {
    blyth.upper = (b + w / (2 * n) + z * Sqrt(b * (1 - b) / n + w / (4 * n * n))) / (1 + w / n);
  }
  out.push_back({"Aproximação de Blyth (1986)", blyth});

  Interval hall{0, 1};
  if (!none) {
    // The last term corrects for skewness: it vanishes at a = 0.5 and changes sign there.
    hall.lower = a - (z / std::sqrt(n)) * Sqrt(a * (1 - a)) + ((w + 0.5L) / (3 * n)) * (1 - 2 * a);
  }
  if (!all) {
    hall.upper = b + (z / std::sqrt(n)) * Sqrt(b * (1 - b)) + ((w + 0.5L) / (3 * n)) * (1 - 2 * b);
  }
  out.push_back({"Aproximação Hall (1982)", hall});

  Interval molenaar{0, 1};
  const Extended D = (w + 2) / 3 + n;
  if (!none) {
    // The lower bound is the upper formula with y - 1 in place of y and the root subtracted. That
    // is why y - 1 and n - y + 1 stand here where y and n - y stand below; keep the pair in step
    // when editing.
    const Extended A = (y - 1) * (1 + (1 - w) / (3 * n)) + (w + 2) / 3 + (1 - w) / (6 * n);
    const Extended R =
        (n - y + 1) * y / n * (1 + (7 - w) / (18 * n)) - (7 - w) * (n + 1) / (18 * n);
    molenaar.lower = (A - z * Sqrt(R)) / D;
  }
  if (!all) {
    const Extended A = y * (1 + (1 - w) / (3 * n)) + (w + 2) / 3 + (1 - w) / (6 * n);
    const Extended R =
        (y + 1) * (n - y) / n * (1 + (7 - w) / (18 * n)) - (7 - w) * (n + 1) / (18 * n);
    molenaar.upper = (A + z * Sqrt(R)) / D;
  }
  out.push_back({"Aproximação Molenaar (1973)", molenaar});

  Interval pratt{0, 1};
  if (!none) {
    // As with Molenaar, putting y - 1 for y in the upper formula and reversing the sign of C gives
    // the lower one. B, C and E here are separate from those of the upper branch.
    const Extended C = 3 * z * Sqrt(9 * y * (n - y + 1) * (9 * n + 5 - w) + n + 1);
    const Extended B = 81 * y * (n - y + 1) - 9 * n - 8;
    const Extended E = 81 * y * y - 9 * y * (w + 2) + 1;
    const Extended r = y / (n - y + 1);
    const Extended c = (B + C) / E;
    pratt.lower = 1 / (1 + r * r * c * c * c);
  }
  if (!all) {
    const Extended C = 3 * z * Sqrt(9 * (y + 1) * (n - y) * (9 * n + 5 - w) + n + 1);
    const Extended B = 81 * (y + 1) * (n - y) - 9 * n - 8;
    const Extended E = 81 * (y + 1) * (y + 1) - 9 * (y + 1) * (w + 2) + 1;
    const Extended r = (y + 1) / (n - y);
    const Extended c = (B - C) / E;
    pratt.upper = 1 / (1 + r * r * c * c * c);
  }
  out.push_back({"Aproximação Pratt (1968)", pratt});
  return out;
}

// The larger variance always goes on top and brings its own degrees of freedom. Variances 1 and 4
// with sizes 20 and 10 give Fc = 4 with V1 = 9 and V2 = 19. Both variances must be positive, as
// ValidTwoSamples requires.
VarianceRatioTest TestEqualVariances(const TwoSamples& s) {
  VarianceRatioTest f;
  if (s.var2 < s.var1) {
    f.Fc = s.var1 / s.var2;
    f.V1 = s.n1 - 1;
    f.V2 = s.n2 - 1;
  } else {
    f.Fc = s.var2 / s.var1;
    f.V1 = s.n2 - 1;
    f.V2 = s.n1 - 1;
  }
  f.P = FUpperTail(f.V1, f.V2, f.Fc);
  return f;
}

// Zero variances are refused because the F ratio divides by one of them, and sizes of 1 because n
// - 1 is a divisor in the separate-variance degrees of freedom.
bool ValidTwoSamples(const TwoSamples& s, Extended alpha) {
  return alpha > 0 && alpha < 1 && s.n1 > 1 && s.n2 > 1 && s.var1 > 0 && s.var2 > 0;
}

// Centres two intervals on the same difference of means, one from the pooled variance and one from
// separate variances. The sums match those of TestDifference, so the two should change together.
DifferenceEstimate EstimateDifference(const TwoSamples& s, Extended alpha) {
  DifferenceEstimate d;
  d.samples = s;
  d.alpha = alpha;
  d.F = TestEqualVariances(s);
  const Extended n1 = s.n1;
  const Extended n2 = s.n2;
  const Extended diff = s.mean1 - s.mean2;
  d.df = static_cast<long long>(s.n1) + s.n2 - 2;
  d.pooledVariance = ((n1 - 1) * s.var1 + (n2 - 1) * s.var2) / static_cast<Extended>(d.df);
  const Extended h = apinvte(static_cast<Extended>(d.df), 1 - alpha / 2) *
                     std::sqrt((1 / n1 + 1 / n2) * d.pooledVariance);
  d.pooled = {diff - h, diff + h};
  const Extended a1 = s.var1 / n1;
  const Extended a2 = s.var2 / n2;
  d.nu = (a1 + a2) * (a1 + a2) / (a1 * a1 / (n1 - 1) + a2 * a2 / (n2 - 1));
  // The fractional degrees of freedom are passed on as they are, whereas the hypothesis test
  // rounds them to a whole number first.
  const Extended h2 = apinvte(d.nu, 1 - alpha / 2) * std::sqrt(a1 + a2);
  d.welch = {diff - h2, diff + h2};
  return d;
}

// Recomputes the difference from the stored samples, since the structure holds only the interval
// bounds. The F test's verdict is printed ahead of both intervals so the reader can pick one.
void WriteDifferenceEstimate(Report& out, const DifferenceEstimate& d) {
  WriteSampleStatisticsBlock(out, d.samples);
  WriteVarianceRatioTest(out, d.F);
  const Extended diff = d.samples.mean1 - d.samples.mean2;
  const std::string confidence = FormatFixed((1 - d.alpha) * 100, 12, 5);
  out.AppendLine(DashLine());
  out.AppendLine("Situação em que as variâncias são consideradas homogêneas");
  out.AppendLine(DashLine());
  out.AppendLine("Estimativa por ponto de m1-m2: " + FormatFixed(diff, 14, 5));
  out.AppendLine("Variância combinada (pooled): " + FormatFixed(d.pooledVariance, 14, 6));
  out.AppendLine("Graus de liberdade: " + FormatInteger(d.df, 14));
  out.AppendLine("Coeficiente de confiança: " + confidence);
  out.AppendLine("Intervalo de confiança para m1-m2: [LI; LS]");
  out.AppendLine("[" + FormatFixed(d.pooled.lower, 16, 6) + "; " +
                 FormatFixed(d.pooled.upper, 16, 6) + "]");
  out.AppendLine(DashLine());
  out.AppendLine("Situação em que as variâncias não são consideradas homogêneas");
  out.AppendLine(DashLine());
  out.AppendLine("Estimativa por ponto de m1-m2: " + FormatFixed(diff, 14, 5));
  // Four decimals, because here the fraction takes part in the interval.
  out.AppendLine("Graus de liberdade: " + FormatFixed(d.nu, 14, 4));
  out.AppendLine("Coeficiente de confiança: " + confidence);
  out.AppendLine("Intervalo de confiança para m1-m2: [LI; LS]");
  out.AppendLine("[" + FormatFixed(d.welch.lower, 16, 6) + "; " +
                 FormatFixed(d.welch.upper, 16, 6) + "]");
  out.AppendLine(DashLine());
}

}  // namespace ondrel::estimation
