/*
 * Turns a fitted linear model into a fixed-width text report in Portuguese: header, analysis of
 * variance, estimates and the optional sections. Statistics derives the error mean square, sums of
 * squares, standard errors and t values from the Fit once, and the writers read them from that
 * FitStatistics next to the Fit itself. Parameter 0 is the intercept and parameter i the i-th
 * fitted term, so tables about terms start at 1. Statistics also settles whether error degrees of
 * freedom exist; the writers test mseDefined before they divide by mse or dereference an F
 * probability.
 */
#include "regression/regression_report.h"

#include <cmath>
#include <functional>
#include <string>

#include "core/number_format.h"
#include "core/utf8.h"
#include "numerics/f_distribution.h"
#include "numerics/student_t.h"

namespace ondrel::regression {
namespace {

const std::string kDashes(80, '-');

std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}
// The text holds an accented letter that takes two bytes in UTF-8, so padding by byte count would
// leave the column one place short.
std::string Undefined(int width) {
  return utf8::PadLeft(kUndefined, static_cast<std::size_t>(width));
}
std::string I(long long v, int w) {
  return FormatInteger(v, w);
}
std::string Fx(Extended v, int w, int d) {
  return FormatFixed(v, w, d);
}
std::string Sci(Extended v, int w) {
  return FormatExponent(v, w);
}

// w.d when lo <= v <= hi (the value with its sign), sci(w) otherwise.
std::string InRange(Extended v, int w, int d) {
  // Zero and negative values fail the first test and take the exponent form; 12.5 prints fixed, 0
  // and -12.5 do not.
  return (v >= 1e-9L && v <= 1e9L) ? Fx(v, w, d) : Sci(v, w);
}

void Line(Report& r, const std::string& s = {}) {
  r.AppendLine(s);
}

// The pieces are 21, 4, 18, 17, 10 and 6 characters wide, with single blanks between the later
// ones. The rows of both variance tables use the same widths, so a change here must be made there
// too.
const std::string kColumnHeader = std::string("FV                  ") + " " + "  GL" + " " +
                                  "                SQ" + " " + "               QM" + " " +
                                  "        Fc" + " " + " Pr>Fc";

// One row of the matrix listings: five elements a line, a blank line after each.
void WriteMatrix(Report& report, const std::string& title, std::size_t size, bool inverse,
                 const std::function<Extended(std::size_t, std::size_t)>& element) {
  Line(report, kDashes);
  Line(report);
  Line(report, title);
  Line(report, kDashes);
  Line(report);
  // Prefix of each continuation line; only the listing of the inverse starts them at the left
  // margin.
  const std::string next = inverse ? "" : "   ";
  std::string line = "   ";
  for (std::size_t c = 1; c <= size; ++c) {
    line += " b       (" + I(static_cast<long long>(c - 1), 3) + ")";
    if (c % 5 == 0) {
      Line(report, line);
      line = next;
    } else {
      line += " ";
    }
  }
  if (size != 5) Line(report, line);
  for (std::size_t r = 1; r <= size; ++r) {
    line = "b" + I(static_cast<long long>(r - 1), 2);
    for (std::size_t c = 1; c <= size; ++c) {
      const Extended v = element(r - 1, c - 1);
      const Extended a = std::fabs(v);
      // The magnitude decides here, so negative values can print fixed. An exact 0 is below 1e-6
      // and takes the exponent form.
      line += (a >= 1e-6L && a <= 1e7L ? Fx(v, 14, 5) : Sci(v, 14)) + " ";
      if (c % 5 == 0) {
        Line(report, line);
        Line(report);
        line = next;
      }
    }
    Line(report, line);
    Line(report);
  }
}

}  // namespace

// The extremes are settled before the distribution routine is reached: a ratio of zero or less is
// raised to 1e-9, zero numerator degrees of freedom give 1, and from 1e8 upward the answer is
// fixed at 1e-8, which rounds to 0.0000 at the report's four decimals.
std::optional<Extended> FProbability(Extended f, int v1, long long dfE) {
  if (dfE < 1) return std::nullopt;
  if (f <= 0) f = 1e-9L;
  if (v1 == 0) return 1;
  if (f >= 1e8L) return 1e-8L;
  // The degrees of freedom are narrowed to int, so larger counts are capped at the largest int; a
  // plain cast could turn them negative.
  return FUpperTail(v1, static_cast<int>(std::min<long long>(dfE, 2147483647)), f);
}

// The sign of t is dropped because both tails count: -2.1 and 2.1 give the same probability. From
// 1e8 upward the result is fixed at 1e-8, as for F.
std::optional<Extended> TProbability(Extended t, long long dfE) {
  if (dfE < 1) return std::nullopt;
  const Extended a = std::fabs(t);
  if (a >= 1e8L) return 1e-8L;
  return TTwoSidedProbability(static_cast<int>(std::min<long long>(dfE, 2147483647)), a);
}

// All four vectors get one zero per parameter first, so whatever the loop leaves alone reads as 0:
// both sums of squares of the intercept, everything but the standard error of a singular
// parameter, and se and t when there are no error degrees of freedom.
FitStatistics Statistics(const Fit& fit, bool step) {
  FitStatistics s;
  const std::size_t piv = fit.Pivots();
  s.mseDefined = fit.dfE >= 1;
  if (s.mseDefined) {
    s.mse = fit.Mse();
    // A perfect fit, or an SSE that rounding pushed to zero or below, would leave nothing to
    // divide by in F and t; the tiny substitute keeps mse positive.
    if (s.mse <= 0) s.mse = step ? 1e-9L : 1e-29L;
  }
  s.typeI.assign(piv, 0);
  s.typeII.assign(piv, 0);
  s.se.assign(piv, 0);
  s.t.assign(piv, 0);
  for (std::size_t i = 0; i < piv; ++i) {
    if (fit.singular[i]) {
      // A singular parameter has no estimate of its own; it gets a tiny positive standard error
      // and keeps t at 0.
      s.se[i] = step ? 1e-29L : 1e-19L;
      continue;
    }
    const Extended c = fit.Inverse(i, i);
    if (i > 0) {
      // Sequential sum: the drop in residual sum of squares when term i joins those before it.
      // Residuals of 100 and then 60 give 40, so the values depend on the order of the terms.
      s.typeI[i] = fit.ssres[i - 1] - fit.ssres[i];
      // Partial sum: what term i adds after all the others. With b = 2 and a diagonal element c =
      // 0.5 it is 4 / 0.5 = 8.
      s.typeII[i] = c > 0 ? fit.b[i] * fit.b[i] / c : 0;
    }
    if (s.mseDefined) {
      // Continuing with b = 2 and c = 0.5, an mse of 2 gives a standard error of 1 and t = 2. The
      // partial F is then 8 / 2 = 4, the square of t.
      s.se[i] = std::sqrt(c * s.mse);
      s.t[i] = s.se[i] > 0 ? fit.b[i] / s.se[i] : 0;
    }
  }
  return s;
}

void WriteHeader(Report& report, const std::string& response,
                 const std::vector<std::string>& termTexts, std::size_t skipped, std::size_t used,
                 std::size_t notFinite) {
  Line(report, kDashes);
  Line(report, "Variável analisada: " + response);
  Line(report, kDashes);
  Line(report, "    Variáveis do modelo e codificação usada ");
  Line(report, kDashes);
  for (std::size_t i = 0; i < termTexts.size(); ++i) {
    Line(report, "b(" + I(static_cast<long long>(i + 1), 3) + "): " + termTexts[i]);
  }
  // Both notes are left out when their count is zero, so a table without skipped records gets no
  // extra lines.
  if (skipped > 0) {
    Line(report, "Registros deixados de fora por célula vazia: " + std::to_string(skipped) +
                     " (usados: " + std::to_string(used) + ")");
  }
  if (notFinite > 0) {
    Line(report,
         "Dos quais com valores não finitos (NaN ou infinito): " + std::to_string(notFinite));
  }
}

// The model sum of squares is obtained by subtraction, total minus error, so the three rows of the
// table add up.
void WriteAnalysisOfVariance(Report& report, const Fit& fit, const FitStatistics& s,
                             char decimalSeparator) {
  // Residual sum of squares with only the intercept fitted, which is the total corrected for the
  // mean.
  const Extended sst = fit.ssres[0];
  const Extended ssm = sst - fit.sse;
  // A model of rank 0 has no degrees of freedom to divide by; its mean square is set to 0, which
  // leads to F = 0 and a probability of 1.
  const Extended msm = fit.rank < 1 ? 0 : ssm / fit.rank;
  Line(report);
  Line(report);
  Line(report, kDashes);
  Line(report, "Análise de variância ");
  Line(report, kDashes);
  Line(report);
  Line(report);
  Line(report);
  Line(report, kColumnHeader);
  Line(report, kDashes);
  std::string model = "Modelo               " + I(fit.rank, 4) + " " + InRange(ssm, 18, 9) + " " +
                      InRange(msm, 17, 8) + " ";
  if (s.mseDefined) {
    const Extended fc = msm / s.mse;
    // The dereference holds because FProbability returns nullopt only for dfE below 1, which
    // mseDefined excludes here.
    model += (fc < 1e10L ? Fx(fc, 10, 4) : Sci(fc, 10)) + " " +
             Fx(*FProbability(fc, fit.rank, fit.dfE), 6, 4);
  } else {
    model += Undefined(10) + " " + Undefined(6);
  }
  Line(report, model);
  Line(report, "Erro                 " + I(fit.dfE, 4) + " " + InRange(fit.sse, 18, 9) + " " +
                   (s.mseDefined ? InRange(s.mse, 17, 8) : Undefined(17)));
  Line(report, kDashes);
  Line(report, "Total corrigido      " + I(static_cast<long long>(fit.n) - 1, 4) + " " +
                   InRange(sst, 18, 9));
  Line(report);
  Line(report, "Total não corrigido  " + GeneralNumberText(fit.sumY2, decimalSeparator));
  Line(report, kDashes);
  const Extended mean = fit.sumY / static_cast<Extended>(fit.n);
  // A constant response has no variation to explain; R^2 is reported as 0 instead of dividing 0 by
  // 0.
  const Extended r2 = sst == 0 ? 0 : (sst - fit.sse) / sst;
  Line(report, "Média        " + Fx(mean, 18, 8) + "    " + "Raiz do QME  " +
                   (s.mseDefined ? Fx(std::sqrt(s.mse), 18, 8) : Undefined(18)));
  // Adjusted R^2 charges the model for its parameters: with R^2 = 0.9, n = 11 and dfE = 8 it is 1
  // - 0.1 * 10 / 8 = 0.875.
  Line(report, "R^2          " + Fx(r2, 18, 8) + "    " + "R^2 ajustado " +
                   (s.mseDefined ? Fx(1 - (1 - r2) * (static_cast<Extended>(fit.n) - 1) /
                                              static_cast<Extended>(fit.dfE),
                                      18, 8)
                                 : Undefined(18)));
  // The coefficient of variation is relative to the mean and keeps its sign, so a negative mean
  // gives a negative percentage.
  Line(report,
       "C.V.(%)      " +
           (s.mseDefined && mean != 0 ? Fx(100 * std::sqrt(s.mse) / mean, 18, 8) : Undefined(18)) +
           "    ");
  Line(report, kDashes);
  Line(report);
}

// Each term has one degree of freedom, so its mean square equals its sum of squares and the same
// value fills both columns. A singular term shows 0 degrees of freedom and a sum of 0.
void WriteSumsOfSquares(Report& report, const Fit& fit, const FitStatistics& s, bool typeI) {
  Line(report, kDashes);
  Line(report);
  Line(report, typeI ? "Análise de variância seqüencial (Tipo I)"
                     : "Análise de variância parcial (Tipo II)");
  Line(report, kDashes);
  Line(report);
  Line(report);
  Line(report);
  Line(report, kColumnHeader);
  Line(report, kDashes);
  for (std::size_t i = 1; i < fit.Pivots(); ++i) {
    const Extended ss = typeI ? s.typeI[i] : s.typeII[i];
    std::string line = "b              (" + I(static_cast<long long>(i), 3) + ") " +
                       I(fit.singular[i] ? 0 : 1, 4) + " " + InRange(ss, 18, 9) + " " +
                       InRange(ss, 17, 8) + " ";
    if (s.mseDefined) {
      const Extended f = ss / s.mse;
      line += (f > 1e-6L && f < 1e6L ? Fx(f, 10, 4) : Sci(f, 10)) + " " +
              Fx(*FProbability(f, 1, fit.dfE), 6, 4);
    } else {
      line += Undefined(10) + " " + Undefined(6);
    }
    Line(report, line);
  }
}

void WriteEstimates(Report& report, const Fit& fit, const FitStatistics& s) {
  Line(report, kDashes);
  Line(report);
  Line(report, "                     Estimativas dos parâmetros");
  Line(report, kDashes);
  Line(report, Blanks(12) + " " + Blanks(2) + " " + "      Estimativa dos   " + " " + Blanks(15) +
                   " " + "     t para H0:    " + " " + Blanks(6));
  Line(report, std::string("Variável    ") + " " + "GL" + " " + "       parâmetros     " + " " +
                   "           EP" + " " + "     parâmetro = 0 " + " " + " Pr>|t|");
  Line(report, kDashes);
  for (std::size_t i = 0; i < fit.Pivots(); ++i) {
    const Extended b = fit.b[i];
    std::string line = "b      (" + I(static_cast<long long>(i), 3) + ") " +
                       I(fit.singular[i] ? 0 : 1, 2) + " " +
                       (std::fabs(b) > 1e-10L ? Fx(b, 20, 11) : Sci(b, 20)) + " ";
    // A singular parameter takes this branch even without error degrees of freedom, since
    // Statistics has set its standard error and t in either case; the probability is then the one
    // value that may be missing.
    if (s.mseDefined || fit.singular[i]) {
      const Extended e = s.se[i];
      const Extended t = s.t[i];
      const Extended at = std::fabs(t);
      line += (std::fabs(e) > 1e-8L ? Fx(e, 15, 9) : Sci(e, 15)) + " " +
              (at >= 1e-9L && at <= 1e8L ? Fx(t, 18, 9) : Sci(t, 18)) + " ";
      const auto p = TProbability(t, fit.dfE);
      line += p ? Fx(*p, 8, 4) : Undefined(8);
    } else {
      line += Undefined(15) + " " + Undefined(18) + " " + Undefined(8);
    }
    Line(report, line);
  }
}

namespace {

void WritePartialR2(Report& report, const Fit& fit, const FitStatistics& s) {
  Line(report, kDashes);
  Line(report);
  Line(report, "           R^2 paciais e semi parciais tipo I e tipo II");
  Line(report, kDashes);
  Line(report, Blanks(11) + "   R^2 Parcial  " + " " + "R^2 semi Parcial" + " " +
                   "   R^2 Parcial  " + " " + "R^2 Semi Parcial" + " ");
  Line(report, std::string("Variável   ") + "      tipo I    " + " " + "      tipo I    " + " " +
                   "      tipo II   " + " " + "      tipo II   " + " ");
  Line(report, kDashes);
  const Extended sst = fit.ssres[0];
  for (std::size_t i = 1; i < fit.Pivots(); ++i) {
    const bool sing = fit.singular[i];
    const Extended drop = fit.ssres[i - 1] - fit.ssres[i];
    const Extended p1 = sing || fit.ssres[i - 1] == 0 ? 0 : drop / fit.ssres[i - 1];
    const Extended s1 = sing || sst <= 0 ? 0 : drop / sst;
    // Type II partial: the term's own sum over that sum plus the error. A zero denominator means
    // neither is left, and 0 is printed.
    const Extended den = s.typeII[i] + fit.sse;
    const Extended p2 = den == 0 ? 0 : s.typeII[i] / den;
    const Extended s2 = sst == 0 ? 0 : s.typeII[i] / sst;
    Line(report, "b     (" + I(static_cast<long long>(i), 3) + ") " + Fx(p1, 16, 11) + " " +
                     Fx(s1, 16, 11) + " " + Fx(p2, 16, 11) + " " + Fx(s2, 16, 11));
  }
}

// Predictions are computed with the shifted coefficients and the shifted inverse, so each row must
// be shifted in the same way before it is used. Singular parameters are skipped throughout.
void WritePredicted(Report& report, const Table& table, const std::vector<ModelTerm>& terms,
                    std::size_t response, const Fit& fit, const FitStatistics& s) {
  Line(report, Blanks(39) + "   Erro  padrão do " + " " + Blanks(15));
  Line(report, std::string("Obs  ") + "  Valor observado" + " " + "  Valor predito" + " " +
                   "    valor predito " + " " + "       Resíduos");
  Line(report, kDashes);
  Line(report);
  // Both tables come out of a single pass over the rows: the first goes straight to the report,
  // the second waits here and is appended below it.
  Report second;
  second.AppendLine(
      "              LI 95% para          LS 95% para     Erro  padrão        Resíduos");
  second.AppendLine(
      "Obs        o valor predito       o valor predito   dos resíduos  estudentizados");
  second.AppendLine(kDashes);
  const std::size_t piv = fit.Pivots();
  // The 0.975 quantile leaves 2.5% in each tail, which makes the limits a two-sided 95% interval.
  const Extended t95 =
      s.mseDefined ? apinvte(static_cast<int>(std::min<long long>(fit.dfE, 2147483647)), 0.975L)
                   : 0;
  std::vector<Extended> zt(piv);
  WalkRows(table, terms, response, [&](std::size_t record, const Extended* z) {
    // z holds every term of the table's model; the fit may use a subset of them.
    zt[0] = 1;
    // fit.terms holds positions in the full model, and the + 1 steps over the first slot of z; the
    // response comes after the last term.
    for (std::size_t j = 1; j < piv; ++j) zt[j] = z[fit.terms[j - 1] + 1] - fit.shift[j];
    const Extended y = z[terms.size() + 1];
    // The response was shifted too, so the prediction starts from its shift, kept after those of
    // the parameters.
    Extended yhat = fit.shift[piv];
    Extended h = 0;
    for (std::size_t i = 0; i < piv; ++i) {
      if (fit.singular[i]) continue;
      yhat += fit.bShifted[i] * zt[i];
      // h is the quadratic form of the row with the inverse, the row's leverage. The inverse is
      // symmetric, so only the upper triangle is read and the products off the diagonal count
      // twice.
      h += fit.inverseShifted[i * piv + i] * zt[i] * zt[i];
      for (std::size_t j = i + 1; j < piv; ++j) {
        if (!fit.singular[j]) h += 2 * fit.inverseShifted[i * piv + j] * zt[i] * zt[j];
      }
    }
    const Extended e = y - yhat;
    const long long k = static_cast<long long>(record) + 1;
    const Extended ay = std::fabs(y);
    const Extended ae = std::fabs(e);
    std::string line = I(k, 4) + " " + (ay > 1e-6L && ay < 1e9L ? Fx(y, 16, 5) : Sci(y, 16)) +
                       "  " + Fx(yhat, 16, 5) + "  ";
    std::string line2 = I(k, 4) + " ";
    if (s.mseDefined) {
      // Rounding can leave h slightly below 0, which the square root would not accept. With mse =
      // 4 and h = 0.25 the prediction has a standard error of 1 and the residual one of sqrt(3),
      // about 1.732.
      const Extended sp = std::sqrt(std::max<Extended>(h, 0) * s.mse);
      const Extended v = (1 - h) * s.mse;
      const Extended sr = v > 0 ? std::sqrt(v) : 0;
      const Extended li = yhat - t95 * sp;
      const Extended ls = yhat + t95 * sp;
      line += Fx(sp, 16, 5);
      const Extended ali = std::fabs(li);
      const Extended als = std::fabs(ls);
      const Extended asr = std::fabs(sr);
      line2 += (ali > 1e-6L && ali < 1e9L ? Fx(li, 19, 7) : Sci(li, 19)) + " " +
               (als > 1e-6L && als < 1e9L ? Fx(ls, 19, 5) : Sci(ls, 19)) + " " +
               (asr > 1e-6L && asr < 1e10L ? Fx(sr, 16, 5) : Sci(sr, 16)) + " ";
      // When the residual's standard error is 0 there is nothing to scale by, and the plain
      // residual is printed in exponent form.
      if (sr > 0) {
        const Extended st = e / sr;
        const Extended ast = std::fabs(st);
        line2 += ast > 1e-6L && ast < 1e9L ? Fx(st, 17, 5) : Sci(st, 17);
      } else {
        line2 += Sci(e, 17);
      }
    } else {
      line += Undefined(16);
      line2 += Undefined(19) + " " + Undefined(19) + " " + Undefined(16) + " " + Undefined(17);
    }
    line += "  " + (ae > 1e-6L && ae < 1e9L ? Fx(e, 15, 5) : Sci(e, 15));
    Line(report, line);
    second.AppendLine(line2);
  });
  Line(report, kDashes);
  Line(report);
  Line(report);
  report.Append(second.Text());
  Line(report, kDashes);
  Line(report);
}

// Coefficients are rescaled to standard deviations of the term and the response, which makes terms
// in different units comparable. The intercept has no such form and is left out.
void WriteStandardized(Report& report, const Fit& fit) {
  Line(report, kDashes);
  Line(report);
  Line(report, "                     Estimativas dos parâmetros padronizados");
  Line(report, kDashes);
  Line(report, Blanks(12) + " " + Blanks(2) + " " + "  Estimativa dos coeficientes  ");
  Line(report, std::string("Variável    ") + " " + "GL" + " " + "    de regressão padronizados  ");
  Line(report, kDashes);
  const Extended n = static_cast<Extended>(fit.n);
  const Extended vy = fit.n < 2 ? 0 : fit.ssres[0] / (n - 1);
  for (std::size_t i = 1; i < fit.Pivots(); ++i) {
    const Extended vx = fit.n < 2 ? 0 : fit.corrSS[i] / (n - 1);
    Extended bs = fit.b[i];
    // Dividing by sqrt(vy / vx) multiplies by the ratio of deviations: b = 2 with vx = 4 and vy =
    // 25 gives 2 / 2.5 = 0.8. If either variance is 0 the coefficient stays unscaled.
    if (vx > 0 && vy / vx != 0) bs = fit.b[i] / std::sqrt(vy / vx);
    Line(report, "b      (" + I(static_cast<long long>(i), 3) + ") " +
                     I(fit.singular[i] ? 0 : 1, 2) + " " + Fx(bs, 25, 11));
  }
  Line(report, kDashes);
  Line(report);
  Line(report);
}

}  // namespace

// Header, analysis of variance and estimates are written for each model; the other sections follow
// their options. The caller must pass the same table, terms and response that produced the fit,
// since the predicted values read the rows again.
void WriteRegressionReport(Report& report, const Table& table, const std::vector<ModelTerm>& terms,
                           std::size_t response, const DataFactor& factor, const Fit& fit,
                           const ReportOptions& options, char decimalSeparator) {
  const FitStatistics s = Statistics(fit, false);
  std::vector<std::string> texts;
  // The fit may use a subset of the terms, so the header lists the texts in the order of the fit's
  // own parameters.
  for (const std::size_t t : fit.terms) texts.push_back(terms[t].text);
  WriteHeader(report, table.Name(response), texts, factor.skipped, factor.n, factor.notFinite);
  WriteAnalysisOfVariance(report, fit, s, decimalSeparator);
  if (options.typeI) WriteSumsOfSquares(report, fit, s, true);
  if (options.typeII) WriteSumsOfSquares(report, fit, s, false);
  Line(report, kDashes);
  Line(report);
  Line(report);
  Line(report);
  WriteEstimates(report, fit, s);
  if (options.partialR2) WritePartialR2(report, fit, s);
  const std::size_t piv = fit.Pivots();
  if (options.xtx) {
    WriteMatrix(report, "  Matriz X'X  ", piv, false,
                [&](std::size_t r, std::size_t c) { return fit.XtX(r, c); });
  }
  Line(report, kDashes);
  Line(report);
  if (options.inverse) {
    WriteMatrix(report, "  Matriz X'X inversa  ", piv, true,
                [&](std::size_t r, std::size_t c) { return fit.Inverse(r, c); });
  }
  Line(report, kDashes);
  Line(report);
  if (options.predicted) WritePredicted(report, table, terms, response, fit, s);
  if (options.standardized) WriteStandardized(report, fit);
}

}  // namespace ondrel::regression
