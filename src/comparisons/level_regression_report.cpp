#include "comparisons/level_regression_report.h"

#include <cmath>

#include "anova/anova_messages.h"
#include "comparisons/regression_terms.h"
#include "core/number_format.h"
#include "core/report.h"

namespace ondrel::comparisons {
namespace {

const std::string kCrLf = "\r\n";
const std::string kD = Dashes(80) + kCrLf;

std::string Estimate(Extended b) {
  // At the limit of 1e11 the fixed form takes 12 digits, the point and 6 decimals, 20 characters
  // with a sign, which still fits the width of 22.
  return std::fabs(b) > 1e11L ? FormatExponent(b, 22) : FormatFixed(b, 22, 6);
}
std::string StandardError(Extended se) {
  return se >= 1e8L ? FormatExponent(se, 15) : FormatFixed(se, 15, 8);
}
std::string TValue(Extended t) {
  return std::fabs(t) > 1e9L ? FormatExponent(t, 12) : FormatFixed(t, 12, 3);
}

std::string ReducedModelText(const LevelRegressionReportInput& in, const ReducedModel& model) {
  std::string s;
  // Index 0 is the intercept, so the number printed here is the one after the b in the table
  // below.
  for (const std::size_t t : model.collinear) {
    s += "Parâmetro(s) " + std::to_string(t) + " colinear(es) - XX é singular" + kCrLf;
  }
  s += kD;
  s += "                                              t para" + kCrLf;
  s += "Parâmetro     Estimativa         SE          H0: Par=0        Pr>|t|" + kCrLf;
  s += kD;
  // The bound is inclusive: a model of 2 terms prints b0, b1 and b2.
  for (std::size_t t = 0; t <= model.terms; ++t) {
    s += std::string("b") + std::to_string(t) + Estimate(model.estimate[t]) + " " +
         StandardError(model.standardError[t]) + " " + TValue(model.t[t]) + " " +
         FormatFixed(model.probT[t], 14, 4) + " " + kCrLf;
  }
  s += kD;
  s += "R^2 = " + FormatFixed(model.r2, 4, 2) + "% " + kCrLf + kD + kCrLf + kCrLf;
  s += kD + "Valores da variável" + kCrLf;
  s += " independente        Médias observadas      Médias estimadas" + kCrLf + kD;
  for (std::size_t j = 0; j < in.x.size(); ++j) {
    s += FormatFixed(in.x[j], 16, 6) + "  " + FormatFixed(in.means[j], 19, 6) + "   " +
         FormatFixed(model.fitted[j], 19, 6) + kCrLf;
  }
  s += kD + kCrLf + kCrLf;
  return s;
}

}  // namespace

std::string LevelRegressionReport(const LevelRegressionReportInput& in,
                                  const LevelRegressionFit& fit) {
  const char sep = in.decimalSeparator;
  std::string s;
  s += kD;
  if (in.withTitle) s += "Regressão para a FV " + in.factorName + kCrLf;
  s += kD;
  s += "Média harmonica do número de repetições (r): " + GeneralNumberText(in.rh, sep) + kCrLf;
  // With qm = 8 and rh = 2 the standard error printed is 2.
  s += "Erro padrão de cada média dessa FV: " +
       GeneralNumberText(std::sqrt(in.error.qm / in.rh), sep) + kCrLf + in.errorLine + kD;
  // Terms are stored from 0 but named from b1, since b0 is the intercept.
  for (std::size_t t = 0; t < in.terms.size(); ++t) {
    s += std::string("b") + std::to_string(t + 1) + " : " +
         std::string(TermReportName(in.terms[t])) + kCrLf;
  }
  s += kD + "               Modelos reduzidos sequenciais" + kCrLf + kD + kCrLf;
  for (const auto& model : fit.models) s += ReducedModelText(in, model);

  s += " Somas de quadrados seqüenciais  - Tipo I (Type I)" + kCrLf + kD;
  s += std::string("Causas de Variação  G.L.            S.Q.              Q.M.") +
       "         Fc      Pr>F" + kCrLf + kD;
  // Set by fAndProb while the lines are built, so it can be read only after the last of those
  // calls.
  bool undefined = false;
  // F and its probability of a line without degrees of freedom (a collinear term, a
  // lack of fit with as many parameters as levels) are not defined: printed as the
  // table prints 0/0, not as a highly significant 0.000.
  auto fAndProb = [&](int df, Extended f, Extended prob) {
    if (df <= 0) {
      undefined = true;
      return std::string(anova::kUndefinedFText) + " " + std::string(anova::kUndefinedPText);
    }
    return FormatFixed(f, 8, 3) + " " + FormatFixed(prob, 8, 3);
  };
  for (std::size_t t = 0; t < fit.sequential.size(); ++t) {
    const SequentialLine& l = fit.sequential[t];
    // A term has at most one degree of freedom, so its sum of squares is repeated in the mean
    // square column.
    s += std::string("b") + std::to_string(t + 1) + std::string(17, ' ') + FormatInteger(l.df, 4) +
         " " + FormatFixed(l.ss, 18, 6) + " " + FormatFixed(l.ss, 18, 6) + " " +
         fAndProb(l.df, l.f, l.prob) + kCrLf;
  }
  // The lack of fit is what remains after the last term; its mean square is 0 when no degrees of
  // freedom are left.
  s += "Desvio             " + FormatInteger(fit.lackDf, 4) + " " + FormatFixed(fit.lackSs, 18, 6) +
       " " + FormatFixed(fit.lackMs, 18, 6) + " " + fAndProb(fit.lackDf, fit.lackF, fit.lackProb) +
       kCrLf;
  s += "Erro               " + FormatInteger(in.error.gl, 4) + " " +
       FormatFixed(in.error.sq, 18, 6) + " " + FormatFixed(in.error.qm, 18, 6) + kCrLf;
  s += kD;
  if (undefined) {
    s += "Obs. Fc e Pr>F indefinidos: a linha não tem graus de liberdade." + kCrLf + kD;
  }
  s += kCrLf + kCrLf;
  return s;
}

}  // namespace ondrel::comparisons
