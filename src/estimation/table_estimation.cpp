/*
 * Turns table columns into samples and hands those to the interval formulas. Cells pass through
 * one classifier, which decides whether a value is used, skipped or ends the run. A single column
 * is read into memory, then passed over twice more, for the mean and variance and then for the
 * higher moments, before its blocks are written. For two populations the levels are found first,
 * then the response is summed per level, and the estimate is written only after the level of
 * significance and the samples pass their check.
 */
#include "estimation/table_estimation.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/number_format.h"
#include "core/number_text.h"
#include "estimation/estimation_blocks.h"
#include "estimation/estimation_messages.h"
#include "estimation/summary_estimation.h"
#include "numerics/checked_math.h"
#include "numerics/probability.h"
#include "table/analysed_values.h"

namespace ondrel::estimation {

namespace {

constexpr Extended kDefaultAlpha = 0.05L;

// Empty and NotFinite cells are skipped and the run goes on, while the first NotNumber cell ends
// it with a message.
enum class CellKind { Empty, Number, NotNumber, NotFinite };

// A numeric cell as it is; a text cell converted as a typed number. A blank text
// counts as empty; a number that is not finite is left out like it, but counted
// apart.
CellKind ReadCell(const Table& t, std::size_t c, std::size_t r, Extended& value) {
  // The null test comes first, so the number or text is read only from a cell that has one.
  if (t.IsNull(c, r)) return CellKind::Empty;
  if (!t.IsText(c)) {
    value = t.Number(c, r);
    return IsAnalysedNumber(t.Number(c, r)) ? CellKind::Number : CellKind::NotFinite;
  }
  const std::string_view text = t.Text(c, r);
  if (text.find_first_not_of(" \t") == std::string_view::npos) return CellKind::Empty;
  const auto parsed = ParseTypedNumber(text);
  if (!parsed) return CellKind::NotNumber;
  // The value is stored before the finite test, so callers may use it only when the kind is
  // Number.
  value = *parsed;
  return std::isfinite(value) ? CellKind::Number : CellKind::NotFinite;
}

// Rows count from 0 and the message from 1, so row 0 is named as record 1. Reading the text here
// is fine because only text cells yield NotNumber.
std::string NotNumberMessage(const Table& t, std::size_t c, std::size_t r) {
  return "A variável " + t.Name(c) + " tem um valor que não é número no registro " +
         std::to_string(r + 1) + ": \"" + std::string(t.Text(c, r)) + "\"";
}

// Welford's running mean and sum of squared deviations: stable where the sum of
// squares minus the squared sum would cancel.
struct Running {
  long long n = 0;
  Extended mean = 0;
  Extended S = 0;
  // The weight uses the count before x joins, and the cast keeps n / (n + 1) from being an integer
  // division that gives 0. For 2 then 4: the first leaves mean 2 and S 0; the second has d = 2,
  // adds 1/2 * 4, and leaves S = 2 and mean 3.
  void Add(Extended x) {
    const Extended d = x - mean;
    S += (static_cast<Extended>(n) / (n + 1)) * d * d;
    mean += d / (n + 1);
    ++n;
  }
};

// Only the member matching the column's type is filled; set tells a level that was found from one
// that is still blank.
struct Level {
  bool set = false;
  std::string text;
  double number = 0;
};

// The match is exact, so texts that differ in case or in a trailing space are different levels.
bool SameLevel(const Table& t, std::size_t c, std::size_t r, const Level& level) {
  if (t.IsText(c)) return t.Text(c, r) == level.text;
  return t.Number(c, r) == level.number;
}

Level LevelOf(const Table& t, std::size_t c, std::size_t r) {
  Level l;
  l.set = true;
  if (t.IsText(c)) {
    l.text = std::string(t.Text(c, r));
  } else {
    l.number = t.Number(c, r);
  }
  return l;
}

// Both passes over the records use this test. A record skipped while the levels are sought must
// also be skipped while summing, or it would be counted in the second population.
bool EmptyClass(const Table& t, std::size_t c, std::size_t r) {
  if (IsMissingCell(t, c, r)) return true;
  return t.IsText(c) && t.Text(c, r).empty();
}

std::string LevelText(const Table& t, std::size_t c, const Level& l, char sep) {
  return t.IsText(c) ? l.text : GeneralNumberText(l.number, sep);
}

}  // namespace

std::string ClassificationLine(const std::string& columnName) {
  return "Variável classificatória " + columnName;
}

void EstimateColumn(const Table& table, std::size_t c, const std::string& alphaText, Report& buffer,
                    Prompter& prompter) {
  buffer.AppendLine("Variável  " + table.Name(c));
  const Extended alpha = TableAlpha(alphaText);

  // The values are kept because the third and fourth moments need the final mean, which is known
  // only after a full pass.
  std::vector<Extended> x;
  x.reserve(table.RecordCount());
  std::size_t blanks = 0;
  std::size_t notFinite = 0;
  for (std::size_t r = 0; r < table.RecordCount(); ++r) {
    Extended v = 0;
    switch (ReadCell(table, c, r, v)) {
      case CellKind::Empty:
        ++blanks;
        break;
      case CellKind::NotFinite:
        ++notFinite;
        break;
      case CellKind::Number:
        x.push_back(v);
        break;
      case CellKind::NotNumber:
        prompter.Warning(NotNumberMessage(table, c, r));
        return;
    }
  }
  const auto n = static_cast<long long>(x.size());
  if (blanks > 0) {
    buffer.AppendLine("Células vazias ignoradas: " + std::to_string(blanks) +
                      "; tamanho da amostra n = " + std::to_string(n));
  }
  if (notFinite > 0) buffer.Append(NotFiniteLeftOutLine(notFinite, table.Name(c)));
  // One value has no variance: refused before any division by n - 1.
  if (n <= 1) {
    prompter.Warning(messages::kTooFewRecords);
    return;
  }

  Running run;
  for (const Extended v : x) run.Add(v);
  const Extended N = static_cast<Extended>(n);
  const Extended m = run.mean;
  // The divisor n serves the shape coefficients, whereas s2 below divides by n - 1 for the
  // variance and the intervals. For the values 2 and 4, S = 2 gives sigma2 = 1 and s2 = 2.
  const Extended sigma2 = run.S / N;
  Extended M3 = 0;
  Extended M4 = 0;
  for (const Extended v : x) {
    const Extended d = v - m;
    const Extended d2 = d * d;
    M3 += d2 * d;
    M4 += d2 * d2;
  }
  M3 /= N;
  M4 /= N;
  const Extended s2 = run.S / (N - 1);
  const Extended s = std::sqrt(s2);
  // A mean of 0 would make the ratio a division by zero, so the coefficient is reported as 0.
  const Extended cvPercent = m == 0 ? 0 : 100 * s / m;
  const Extended cv = cvPercent / 100;
  Extended g1 = 0;
  Extended b2 = 0;
  // A constant column has no spread to divide by and keeps both coefficients at 0. For 1, 1, 4:
  // sigma2 = 2, M3 = 2 and M4 = 6, so g1 is about 0.707 and b2 = 1.5.
  if (sigma2 != 0) {
    g1 = M3 / (std::sqrt(sigma2) * sigma2);
    b2 = M4 / (sigma2 * sigma2);
  }

  const Interval mean = MeanInterval(m, static_cast<int>(n), alpha, s2);
  constexpr auto kMethod = ChiSquareQuantileMethod::kApproximateFromDf999;  // n > 999
  const Extended u = ChiSquareQuantile(n - 1, 1 - alpha / 2, kMethod);
  const Extended l = ChiSquareQuantile(n - 1, alpha / 2, kMethod);
  // A level so small that a chi-square quantile is 0 faults here, as the
  // arithmetic of the original platform did, instead of printing an infinity.
  const Interval variance{numerics_detail::Div((N - 1) * s2, u),
                          numerics_detail::Div((N - 1) * s2, l)};
  // The square root keeps order, so the bounds of the variance carry over directly.
  const Interval sd{std::sqrt(variance.lower), std::sqrt(variance.upper)};
  // Beyond 1 in absolute value the interval stays a single point: s = 3 with mean 2 gives 1.5 for
  // both bounds.
  Interval cvi{cv, cv};
  if (std::fabs(cv) <= 1) cvi = CvIntervalOfQuantiles(cv, N, u, l);
  const Extended z = NormalQuantile(1 - alpha / 2);
  const Extended e1 = n < 3 ? 0 : std::sqrt(6 * (N - 2) / ((N + 1) * (N + 3)));
  const Extended e2 =
      n < 4 ? 0 : std::sqrt(24 * N * (N - 2) * (N - 3) / ((N + 1) * (N + 1) * (N + 3) * (N + 5)));
  const Interval skew{g1 - z * e1, g1 + z * e1};
  // A normal sample's expected b2 is 3 - 6 / (n + 1), so the interval is centred on the corrected
  // value and not on the printed b2. With n = 5, b2 = 2 is centred on 3.
  const Extended shift = 6 / (N + 1) + b2;
  const Interval kurt{shift - z * e2, shift + z * e2};

  buffer.AppendLine("    Estimação dos principais parâmetros ");
  buffer.AppendLine(UnderscoreLine());
  WriteEstimateBlock(buffer, "Média amostral:              ", m, n, alpha, mean);
  WriteEstimateBlock(buffer, "Variância amostral:          ", s2, n, alpha, variance);
  WriteEstimateBlock(buffer, "Desvio padrão amostral:      ", s, n, alpha, sd);
  WriteEstimateBlock(buffer, "Coeficiente de variação(CV)(0, 1):", cv, n, alpha, cvi);
  WriteEstimateBlock(buffer, "Coeficiente de assimetria - Normal=0:", g1, n, alpha, skew);
  WriteEstimateBlock(buffer, "Coeficiente de curtose- normal=3:", b2, n, alpha, kurt);
  buffer.AppendLine(UnderscoreLine());
}

std::optional<TwoSamples> SummariseTwoPopulations(const Table& table, std::size_t k,
                                                  std::size_t response, char sep, Report& current,
                                                  Prompter& prompter) {
  const std::size_t records = table.RecordCount();
  // The first level is the first non-empty classification; an empty first record
  // is no level of its own.
  Level level1;
  // Levels are numbered by first appearance, not sorted: records B, A, B make B population 1. The
  // response is not looked at here, so a third level refuses the run even if its responses are all
  // empty.
  Level level2;
  for (std::size_t r = 0; r < records; ++r) {
    if (EmptyClass(table, k, r)) continue;
    if (!level1.set) {
      level1 = LevelOf(table, k, r);
    } else if (!SameLevel(table, k, r, level1)) {
      if (!level2.set) {
        level2 = LevelOf(table, k, r);
      } else if (!SameLevel(table, k, r, level2)) {
        prompter.Warning(messages::kMoreThanTwoLevels);
        return std::nullopt;
      }
    }
  }
  // Written before the responses are read, so these lines remain even if the second pass refuses.
  current.AppendLine("População 1 :" + (level1.set ? LevelText(table, k, level1, sep) : ""));
  current.AppendLine("População 2 :" + (level2.set ? LevelText(table, k, level2, sep) : ""));

  // The first pass left at most two levels, so a classified record that does not match level1
  // belongs to level2 and one comparison is enough.
  Running pop1;
  Running pop2;
  std::size_t notFinite = 0;
  for (std::size_t r = 0; r < records; ++r) {
    if (EmptyClass(table, k, r)) continue;
    Extended y = 0;
    const CellKind kind = ReadCell(table, response, r, y);
    if (kind == CellKind::Empty) continue;
    if (kind == CellKind::NotFinite) {
      ++notFinite;
      continue;
    }
    if (kind == CellKind::NotNumber) {
      prompter.Warning(NotNumberMessage(table, response, r));
      return std::nullopt;
    }
    (SameLevel(table, k, r, level1) ? pop1 : pop2).Add(y);
  }
  if (notFinite > 0) current.Append(NotFiniteLeftOutLine(notFinite, table.Name(response)));
  // A column with a single level also ends here, since nothing was added to pop2.
  if (pop1.n == 0 || pop2.n == 0) {
    prompter.Warning(messages::kInsufficientSamples);
    return std::nullopt;
  }
  // A single value gets variance 0, which ValidTwoSamples later refuses.
  const auto variance = [](const Running& p) {
    return p.n >= 2 ? p.S / static_cast<Extended>(p.n - 1) : 0;
  };
  // A count too large for int turns both sizes into 0, which fails the n >= 2 check instead of
  // being cut to a wrong number.
  const bool sizesFit = pop1.n <= INT32_MAX && pop2.n <= INT32_MAX;
  return TwoSamples{pop1.mean,      static_cast<int>(sizesFit ? pop1.n : 0),
                    pop2.mean,      static_cast<int>(sizesFit ? pop2.n : 0),
                    variance(pop1), variance(pop2)};
}

// No minimum size is imposed: a column without usable values returns n = 0 with mean and variance
// 0, so the caller must check n.
std::optional<ColumnSample> SummariseColumn(const Table& table, std::size_t c, Prompter& prompter) {
  ColumnSample sample;
  Running run;
  for (std::size_t r = 0; r < table.RecordCount(); ++r) {
    Extended v = 0;
    switch (ReadCell(table, c, r, v)) {
      case CellKind::Empty:
        ++sample.blanks;
        break;
      case CellKind::NotFinite:
        ++sample.notFinite;
        break;
      case CellKind::Number:
        run.Add(v);
        break;
      case CellKind::NotNumber:
        prompter.Warning(NotNumberMessage(table, c, r));
        return std::nullopt;
    }
  }
  sample.n = run.n;
  sample.mean = run.mean;
  sample.variance = run.n >= 2 ? run.S / static_cast<Extended>(run.n - 1) : 0;
  return sample;
}

void EstimateTwoPopulations(const Table& table, std::size_t k, std::size_t response,
                            const std::string& alphaText, char sep, Report& current, Report& buffer,
                            Prompter& prompter) {
  buffer.AppendLine("Variável  " + table.Name(response));
  const auto s = SummariseTwoPopulations(table, k, response, sep, current, prompter);
  if (!s) return;
  // The level is read after the samples, so a problem in the data is reported before a bad level.
  const auto alpha = ParseTypedNumber(alphaText);
  if (!alpha || !ValidTwoSamples(*s, *alpha)) {
    prompter.Information(messages::kDifference);
    return;
  }
  WriteDifferenceEstimate(buffer, EstimateDifference(*s, *alpha));
}

}  // namespace ondrel::estimation
