/*
 * Runs the three Shapiro-Wilk actions (testing table columns, listing coefficients, finding the
 * probability of a given W) and lays their results out as Portuguese text. Each action has a Run
 * function that does the work and sends warnings to the prompter, a Text function that only
 * formats the data, and a Report function that chains the two. Input refused by a Run function
 * comes back as nullopt and no text is made, while a test that cannot be computed travels as a
 * fault inside the result and is printed with its reason.
 */
#include "normality/shapiro_report.h"

#include <algorithm>
#include <limits>

#include "core/number_format.h"
#include "core/number_text.h"
#include "core/report.h"
#include "core/utf8.h"
#include "normality/shapiro_wilk.h"
#include "table/analysed_values.h"

namespace ondrel::normality {
namespace {

constexpr const char* kAlgorithmLine =
    "Algoritmo usado: AS R94. T. Applied Statistic - Serie C (1995) vol.44, n4.";

std::string NameField(const std::string& name) {
  // Names of 30 characters or more are cut to 30; shorter ones fill 31 columns.
  if (utf8::Length(name) >= 30) return utf8::Left(name, 30);
  return utf8::PadRight(name, 31);
}

}  // namespace

std::vector<ShapiroColumnResult> RunShapiroColumns(const Table& table,
                                                   std::vector<std::size_t> columns,
                                                   Prompter& prompter) {
  std::vector<ShapiroColumnResult> results;
  // unique drops only adjacent repeats, so the sort must come first: {3, 1, 3} becomes {1, 3}, one
  // pass per column in table order.
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  std::vector<Extended> x;
  for (const std::size_t c : columns) {
    if (c >= table.ColumnCount() || table.IsText(c)) continue;
    x.clear();
    const auto& values = table.Numbers(c);
    const auto& nulls = table.Nulls(c);
    std::size_t notFinite = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (nulls[i] != 0) continue;
      if (IsAnalysedNumber(values[i])) {
        x.push_back(values[i]);
      } else {
        ++notFinite;
      }
    }
    // ShapiroWilkTest reports kSwNotSorted for a sample out of order. Values that are not finite
    // are already gone, since a NaN would break the ordering std::sort requires.
    std::sort(x.begin(), x.end());
    if (x.size() > 5000) prompter.Warning(kSwNotRecommended);
    // A sample too small or constant is not skipped: its fault is stored with the result, so the
    // column keeps its line.
    ShapiroWilkResult res = ShapiroWilkTest(x);
    // AS R94's n = 3 probability can fall a rounding below 0.
    if (res.pw < 0) res.pw = 1e-19L;
    results.push_back({table.Name(c), x.size(), notFinite, res});
  }
  return results;
}

std::string ShapiroColumnsText(const std::vector<ShapiroColumnResult>& results) {
  Report r;
  r.Append("Teste de normalidade W de Shapiro-Wilk e seu valor de significância. \r\n");
  r.Append(kAlgorithmLine);
  r.Append("\r\n\r\n\r\n\r\n");
  r.Append("Variável                               n               W      Pr<W\r\n");
  for (const ShapiroColumnResult& c : results) {
    const std::string head =
        NameField(c.name) + " " + FormatInteger(static_cast<long long>(c.n), 8) + " ";
    if (const char* why = ShapiroWilkFaultReason(c.test.fault)) {
      r.Append(head + kSwNotComputable + why + "\r\n");
    } else {
      r.Append(head + FormatFixed(c.test.w, 15, 13) + " " + FormatFixed(c.test.pw, 9, 7) + "\r\n");
    }
    if (c.notFinite > 0) r.Append(NotFiniteLeftOutLine(c.notFinite, c.name));
  }
  r.Append("\r\n\r\n\r\n\r\n");
  return r.Text();
}

std::string ShapiroColumnsReport(const Table& table, std::vector<std::size_t> columns,
                                 Prompter& prompter) {
  return ShapiroColumnsText(RunShapiroColumns(table, std::move(columns), prompter));
}

std::optional<std::vector<Extended>> RunShapiroCoefficients(long n, Prompter& prompter) {
  if (n < 1 || n > kSwMaxCoefficientN) {
    prompter.Warning(kSwNTooLarge);
    return std::nullopt;
  }
  if (n > 5000) prompter.Warning(kSwNotRecommended);
  // n is at most 1000000 here, so narrowing to int loses nothing. For n of 1 or 2 the vector is
  // empty, not nullopt.
  return ShapiroWilkCoefficients(static_cast<int>(n));
}

std::string ShapiroCoefficientsText(long n, const std::vector<Extended>& a) {
  Report r;
  r.Append("Valores de ai da distribuição normal, que\r\n");
  r.Append("são assintoticamente  proporcionais   as\r\n");
  r.Append("correspondentes estatísticas de    ordem\r\n");
  r.Append("esperadas da distribuição normal\r\n");
  r.Append(kAlgorithmLine);
  r.Append("\r\n\r\n\r\n\r\n");
  r.Append("Observação (i)              a(i) \r\n");
  const long n2 = n / 2;
  const long rows = n2 + (n % 2 != 0 ? 1 : 0);
  for (long i = 1; i <= rows; ++i) {
    // a holds n div 2 values, but an odd n has one more row for the middle observation, whose
    // coefficient is 0. With n = 5, rows 1 and 2 come from a and row 3 prints 0.
    const Extended v = (i <= static_cast<long>(a.size())) ? a[static_cast<std::size_t>(i - 1)] : 0;
    r.Append(FormatInteger(i, 12) + " " + FormatFixed(v, 18, 9) + "\r\n");
  }
  r.Append("\r\n\r\n\r\n\r\n");
  return r.Text();
}

std::optional<std::string> ShapiroCoefficientsReport(long n, Prompter& prompter) {
  const auto a = RunShapiroCoefficients(n, prompter);
  if (!a) return std::nullopt;
  return ShapiroCoefficientsText(n, *a);
}

std::optional<ShapiroWilkResult> RunShapiroProbability(long n, Extended w, Prompter& prompter) {
  if (w > 1 || w < 0) {
    prompter.Warning(kSwWOutOfRange);
    return std::nullopt;
  }
  if (n > 5000) prompter.Warning(kSwNotRecommended);
  // Clamping before the cast keeps n within the range of int; a negative n stays below 3 and still
  // gives kSwTooFew.
  ShapiroWilkResult res = ShapiroWilkProbability(w, static_cast<int>(std::clamp(n, -1L, 1L << 30)));
  // At n = 3 a W below about 0.75 makes the formula negative: W = 0.5 gives 1.909859 * (0.785398 -
  // 1.047198), about -0.5, which is raised to 1e-19.
  if (res.pw < 0) res.pw = 1e-19L;
  return res;
}

std::string ShapiroProbabilityText(long n, Extended w, const ShapiroWilkResult& res) {
  Report r;
  r.Append("Probabilidades do teste Wde Shapiro-Wilk e seu valor de significância. \r\n");
  r.Append(kAlgorithmLine);
  r.Append("\r\n\r\n\r\n\r\n");
  r.Append("        n               W      Pr<W\r\n");
  const std::string head = FormatInteger(n, 9) + " " + FormatFixed(w, 15, 13) + " ";
  if (const char* why = ShapiroWilkFaultReason(res.fault)) {
    r.Append(head + kSwNotComputable + why + "\r\n");
  } else {
    r.Append(head + FormatFixed(res.pw, 7, 7) + "\r\n");
  }
  return r.Text();
}

std::optional<std::string> ShapiroProbabilityReport(long n, Extended w, Prompter& prompter) {
  const auto res = RunShapiroProbability(n, w, prompter);
  if (!res) return std::nullopt;
  return ShapiroProbabilityText(n, w, *res);
}

}  // namespace ondrel::normality
