/*
 * Checks how well the residuals of a fitted model meet the assumptions behind its F tests, and
 * words the outcome as report text. The model is fitted per cell, and every record takes the
 * fitted value and leverage of its cell. The residuals then serve three times: pooled and sorted
 * for normality, scaled one by one to find outlying records, and regrouped by the cells of a
 * chosen source for the two variance tests. A check that cannot be computed leaves a reason or
 * fault code, which the report prints in place of the statistic.
 */
#include "anova/assumptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "anova/model_fit.h"
#include "core/number_format.h"
#include "core/utf8.h"
#include "normality/shapiro_wilk.h"
#include "numerics/chi_square.h"
#include "numerics/f_distribution.h"

namespace ondrel::anova {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kDashes = std::string(80, '-') + "\r\n";

// The columns of a line's term.
std::vector<std::size_t> ColumnsOf(const WorkingData& data, const Term& term) {
  std::vector<std::size_t> cols;
  for (const auto& n : term.AllNames()) {
    cols.push_back(static_cast<std::size_t>(data.ColumnOfName(n)));
  }
  return cols;
}

// Partially reorders v, so callers pass a copy, and needs at least one value. For an even count
// nth_element leaves the upper middle value at mid and nothing larger before it, so the lower
// middle is the maximum of that front part: {4, 1, 3, 2} gives 3 and 2, hence 2.5.
Extended Median(std::vector<double>& v) {
  const std::size_t n = v.size();
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(n / 2);
  std::nth_element(v.begin(), mid, v.end());
  const Extended upper = *mid;
  if (n % 2 == 1) return upper;
  const Extended lower = *std::max_element(v.begin(), mid);
  return (lower + upper) / 2;
}

}  // namespace

// Compares the log of the pooled variance with the weighted logs of the group variances. One
// unusable group ends the whole test with a reason and leaves bartlettComputed untouched, so the
// flag must be read before the statistic.
void BartlettTest(const std::vector<std::vector<double>>& groups, HomogeneityTest& out) {
  out.groups = groups.size();
  if (groups.size() < 2) {
    out.bartlettReason = "menos de dois níveis";
    return;
  }
  Extended pooled = 0, sumLog = 0, sumInverse = 0;
  long long total = 0;
  for (const auto& g : groups) {
    if (g.size() < 2) {
      out.bartlettReason = "nível com menos de duas observações";
      return;
    }
    Extended mean = 0;
    for (const double x : g) mean += x;
    mean /= static_cast<Extended>(g.size());
    Extended ss = 0;
    for (const double x : g) ss += (x - mean) * (x - mean);
    const Extended df = static_cast<Extended>(g.size() - 1);
    const Extended variance = ss / df;
    // The logarithm below needs a positive variance; the negated comparison also turns away NaN.
    if (!(variance > 0)) {
      out.bartlettReason = "nível sem variação";
      return;
    }
    // Sums of squares are added here and divided by the total degrees of freedom after the loop,
    // which weights each variance by its own degrees of freedom.
    pooled += ss;
    sumLog += df * std::log(variance);
    sumInverse += 1 / df;
    total += static_cast<long long>(g.size()) - 1;
  }
  const Extended k = static_cast<Extended>(groups.size());
  const Extended n = static_cast<Extended>(total);
  pooled /= n;
  // Correction that brings the statistic closer to chi-square. Two groups of five with variances 1
  // and 4 give n = 8, pooled = 2.5 and c = 1 + (0.5 - 0.125) / 3 = 1.125, so K² = (7.330 - 5.545)
  // / 1.125, about 1.59.
  const Extended c = 1 + (sumInverse - 1 / n) / (3 * (k - 1));
  out.bartlett = (n * std::log(pooled) - sumLog) / c;
  out.bartlettP = 1 - ChiSquareCdf(out.bartlett, k - 1);
  out.bartlettComputed = true;
}

void BrownForsytheTest(const std::vector<std::vector<double>>& groups, HomogeneityTest& out) {
  out.groups = groups.size();
  std::vector<std::vector<double>> deviations;
  std::size_t total = 0;
  for (const auto& g : groups) {
    // Empty groups are dropped here, whereas Bartlett's test refuses them. The degrees of freedom
    // therefore come from k, the groups kept, and not from out.groups.
    if (g.empty()) continue;
    std::vector<double> copy = g;
    const Extended median = Median(copy);
    std::vector<double> d;
    d.reserve(g.size());
    for (const double x : g) d.push_back(static_cast<double>(std::fabs(x - median)));
    total += d.size();
    deviations.push_back(std::move(d));
  }
  const std::size_t k = deviations.size();
  // Without a second group there is nothing to compare, and with total equal to k the denominator
  // would have zero degrees of freedom.
  if (k < 2 || total <= k) {
    out.leveneReason = k < 2 ? "menos de dois níveis" : "sem graus de liberdade no resíduo";
    return;
  }
  Extended grand = 0;
  for (const auto& d : deviations) {
    for (const double x : d) grand += x;
  }
  grand /= static_cast<Extended>(total);
  Extended between = 0, within = 0;
  for (const auto& d : deviations) {
    Extended mean = 0;
    for (const double x : d) mean += x;
    mean /= static_cast<Extended>(d.size());
    between += static_cast<Extended>(d.size()) * (mean - grand) * (mean - grand);
    for (const double x : d) within += (x - mean) * (x - mean);
  }
  out.leveneDf1 = static_cast<int>(k - 1);
  out.leveneDf2 = static_cast<int>(total - k);
  if (!(within > 0)) {
    out.leveneReason = "desvios constantes dentro dos níveis";
    return;
  }
  // For {1, 2, 3} and {0, 5, 10} the deviations are {1, 0, 1} and {5, 0, 5}: between is 10.667 on
  // 1 degree of freedom, within 17.333 on 4, and F is about 2.46.
  out.levene = (between / out.leveneDf1) / (within / out.leveneDf2);
  out.leveneP = FUpperTail(out.leveneDf1, out.leveneDf2, out.levene, FTailMethod::kExact);
  out.leveneComputed = true;
}

ModelResiduals ResidualsOfModel(const AnovaRequest& request, const WorkingData& data,
                                const Response& response) {
  const RecordFit model = FitModel(request, data, response);
  const std::size_t records = response.RecordCount();
  ModelResiduals out{std::vector<double>(records, kNaN), std::vector<double>(records, kNaN)};
  for (std::size_t r = 0; r < records; ++r) {
    const std::uint32_t c = model.cellOf[r];
    // Records outside the model keep the NaN set above, so both vectors stay indexed by table
    // record.
    if (c == kNoCell) continue;
    const Extended f = model.fit.fitted[c];
    out.fitted[r] = static_cast<double>(f);
    out.residuals[r] = static_cast<double>(response.Value(r) - f);
  }
  return out;
}

// Runs over the records twice because studentizing needs s², known only once all squared residuals
// are summed.
AssumptionChecks CheckAssumptions(const AnovaRequest& request, const WorkingData& data,
                                  const Response& response, const AnovaTable& table) {
  AssumptionChecks out;
  const RecordFit model = FitModel(request, data, response);
  const std::size_t records = response.RecordCount();
  out.residuals.assign(records, kNaN);
  out.fitted.assign(records, kNaN);
  out.studentized.assign(records, kNaN);
  // The residual's degrees of freedom are the table's; its sum of squares is taken
  // from these residuals, so that e and s² agree to the last digit.
  const Extended nu = table.Row(request.SourceCount()).gl;
  std::vector<Extended> sample;
  sample.reserve(response.Count());
  Extended sse = 0;
  for (std::size_t r = 0; r < records; ++r) {
    const std::uint32_t c = model.cellOf[r];
    if (c == kNoCell) continue;
    const Extended f = model.fit.fitted[c];
    const Extended e = response.Value(r) - f;
    out.fitted[r] = static_cast<double>(f);
    out.residuals[r] = static_cast<double>(e);
    sample.push_back(e);
    sse += e * e;
  }
  // With no residual degrees of freedom s² becomes 0, and the guard in the next loop then skips
  // studentizing.
  const Extended s2 = nu > 0 ? sse / nu : Extended{0};
  for (std::size_t r = 0; r < records; ++r) {
    const std::uint32_t c = model.cellOf[r];
    if (c == kNoCell) continue;
    // Externally studentized: the residual variance without the record is
    // (ν s² − e²/(1 − h))/(ν − 1).
    const Extended h = model.fit.leverage[c];
    // The formula divides by nu - 1 and by 1 - h. A leverage of practically 1 means the record
    // determines its own fit, so its residual carries no information; such records keep NaN and
    // cannot be listed as outliers.
    if (nu < 2 || !(h < 1 - 1e-12L) || !(s2 > 0)) continue;
    const Extended f = model.fit.fitted[c];
    const Extended y = response.Value(r);
    const Extended e = y - f;
    const Extended reduced = (nu * s2 - e * e / (1 - h)) / (nu - 1);
    if (!(reduced > 0)) continue;
    // With nu = 10, s² = 4, e = 5 and h = 0.2, reduced is (40 - 31.25) / 9 = 0.972 and t = 5 /
    // sqrt(0.778), about 5.67, which is listed.
    const Extended t = e / std::sqrt(reduced * (1 - h));
    out.studentized[r] = static_cast<double>(t);
    if (std::fabs(t) > kOutlyingStudentized) out.outliers.push_back({r, y, f, e, t});
  }
  out.n = sample.size();
  // W is built on order statistics, so the sample goes in ascending order. Its link to record
  // numbers is lost here, which is why the outliers are collected earlier.
  std::sort(sample.begin(), sample.end());
  const normality::ShapiroWilkResult sw = normality::ShapiroWilkTest(sample);
  out.shapiroFault = sw.fault;
  out.shapiroW = sw.w;
  out.shapiroP = sw.pw;

  for (const int line : request.assumptionLines) {
    HomogeneityTest test;
    test.line = line;
    const std::vector<std::size_t> columns = ColumnsOf(data, request.Source(line).term);
    const CellTable cells = data.Cells(columns, response);
    const std::vector<std::uint32_t> groupOf = CellOfRecords(data, columns, response, cells);
    std::vector<std::vector<double>> groups(cells.CellCount());
    for (std::size_t r = 0; r < records; ++r) {
      // A record can have a level of this source and still be outside the model, for instance
      // through a blank in another factor. Its residual is NaN and would spoil the group's sums,
      // so both cells must exist.
      if (groupOf[r] != kNoCell && model.cellOf[r] != kNoCell) {
        groups[groupOf[r]].push_back(out.residuals[r]);
      }
    }
    BartlettTest(groups, test);
    BrownForsytheTest(groups, test);
    out.homogeneity.push_back(std::move(test));
  }
  return out;
}

std::string AssumptionsReport(const AnovaRequest& request, const AssumptionChecks& checks,
                              char sep) {
  const auto g = [sep](Extended v) { return GeneralNumberText(v, sep); };
  std::string out = kDashes;
  out += "Pressupostos do modelo (resíduos da ANAVA)\r\n";
  out += kDashes;
  out += "Normalidade dos resíduos (Shapiro-Wilk)\r\n";
  out += "  n: " + std::to_string(checks.n);
  // A null reason means W was computed; otherwise the text replaces both W and its probability.
  if (const char* reason = normality::ShapiroWilkFaultReason(checks.shapiroFault)) {
    out += "  W: não calculável: " + std::string(reason) + "\r\n";
  } else {
    out += "  W: " + g(checks.shapiroW) + "  P(W): " + g(checks.shapiroP) + "\r\n";
    if (checks.n > 5000) out += "  Obs. O procedimento não é recomendado para n>5000\r\n";
  }
  for (const HomogeneityTest& t : checks.homogeneity) {
    out += "Homogeneidade das variâncias entre os níveis de " + request.Source(t.line).line + " (" +
           std::to_string(t.groups) + " níveis)\r\n";
    out += "  Bartlett:                ";
    // The degrees of freedom can be rebuilt from the group count because a computed Bartlett test
    // used every group. Levene's are read from the result, since that test may have dropped empty
    // ones.
    out += t.bartlettComputed ? "K²: " + g(t.bartlett) + "  GL: " + std::to_string(t.groups - 1) +
                                    "  P: " + g(t.bartlettP)
                              : "não calculável: " + t.bartlettReason;
    out += "\r\n  Levene (Brown-Forsythe): ";
    out += t.leveneComputed ? "F: " + g(t.levene) + "  GL: " + std::to_string(t.leveneDf1) + " e " +
                                  std::to_string(t.leveneDf2) + "  P: " + g(t.leveneP)
                            : "não calculável: " + t.leveneReason;
    out += "\r\n";
  }
  out += "Resíduos estudentizados (externamente) além de ±3: ";
  if (checks.outliers.empty()) {
    out += "nenhum\r\n";
  } else {
    out += std::to_string(checks.outliers.size()) + "\r\n";
    out += "  Registro        Observado         Ajustado          Resíduo  Estudentizado\r\n";
    for (const OutlyingRecord& o : checks.outliers) {
      // Records are stored from 0 and shown from 1.
      out += utf8::PadLeft(std::to_string(o.record + 1), 10) + " " +
             FormatFixed(o.observed, 16, 6) + " " + FormatFixed(o.fitted, 16, 6) + " " +
             FormatFixed(o.residual, 16, 6) + " " + FormatFixed(o.studentized, 14, 4) + "\r\n";
    }
  }
  out += kDashes + "\r\n\r\n";
  return out;
}

}  // namespace ondrel::anova
