/*
 * Fits a regression of a factor's level means on the numeric values of its levels.
 * RunLevelRegression evaluates the chosen terms at each level, passes the matrix with the error
 * term to FitLevelRegression, appends the report, and stores the last model as an estimate when
 * the context collects them. Text factors and empty models end with a warning and no output.
 */
#include "comparisons/level_regression.h"

#include "comparisons/level_regression_fit.h"
#include "comparisons/level_regression_report.h"
#include "comparisons/means_report.h"
#include "comparisons/regression_terms.h"
#include "core/errors.h"

namespace ondrel::comparisons {

inline constexpr const char* kQualitativeXMessage =
    "Tentativa de aplicar regressão a X qualitativo!\rNada foi feito!";
inline constexpr const char* kIllegalTermMessage =
    "Tentativa de aplicar um termo de regressão \rindevido aos valores de X - operação "
    "ilegal\rCertifique-se dos valores de X e do modelo que está tentando ajustar";
inline constexpr const char* kNoRegressionModelMessage =
    "Nenhum termo de regressão foi escolhido para essa FV!\rNada foi feito!";

void RunLevelRegression(SlotContext& context) {
  if (context.factorIsText) {
    context.prompter.Warning(kQualitativeXMessage);
    return;
  }
  const std::vector<int> terms = RegressionModelOf(context.option);
  if (terms.empty()) {
    // The model dialog never leaves a regression option without terms; a request
    // filled some other way could.
    context.prompter.Warning(kNoRegressionModelMessage);
    return;
  }

  // Means and term rows are filled in the same level order, with one column per term in the order
  // of the term codes.
  LevelRegressionInputs in;
  in.termCount = terms.size();
  in.rh = context.rh;
  in.qme = context.Qme();
  in.nu = context.Nu();
  // Inside a split this is the tail function that CompleteSplitRow also uses, so the regression's
  // probabilities and those of the split's table come from one routine.
  in.fUpperTail = context.inSplit ? &comparisons_copy::FUpperTail : &FUpperTail;
  std::vector<Extended> x;
  for (const auto& level : context.levels) {
    x.push_back(level.value.number);
    in.means.push_back(level.mean);
    std::vector<Extended> row;
    for (const int code : terms) {
      // Yields no value when the term cannot be computed at this level.
      const auto v = EvaluateTerm(code, level.value.number);
      if (!v) {
        // A split checks nothing in advance: the illegal value ends the slot.
        if (context.inSplit) throw FloatingPointFault("Operação inválida em ponto flutuante");
        context.prompter.Warning(kIllegalTermMessage);
      }
      // Outside a split the user has been warned and the fit goes on with 0 in this place, which
      // keeps the row as long as the others.
      row.push_back(v ? *v : 0);
    }
    in.terms.push_back(std::move(row));
  }

  const LevelRegressionFit fit = FitLevelRegression(in);

  LevelRegressionReportInput report;
  report.factorName = context.factorName;
  report.withTitle = !context.inSplit;
  report.rh = context.rh;
  report.terms = terms;
  // x is not used after this; the estimate below reads the values from report.x.
  report.x = std::move(x);
  report.means = in.means;
  report.error = context.errorTerm;
  report.errorLine = ErrorUsedLine(context.errorName, context.errorTerm, context.decimalSeparator);
  report.decimalSeparator = context.decimalSeparator;
  context.report.Append(LevelRegressionReport(report, fit));
  if (context.regressions != nullptr && !fit.models.empty()) {
    // The last model supplies the stored coefficients; the others appear only through the report.
    const ReducedModel& full = fit.models.back();
    anova::LevelRegressionEstimate e;
    StampPlace(context, e);
    // The intercept comes first, so terms has one entry more than termCodes.
    e.terms.emplace_back("Intercepto");
    for (const int code : terms) e.terms.emplace_back(TermReportName(code));
    e.termCodes = terms;
    e.x = report.x;
    e.means = report.means;
    e.estimate = full.estimate;
    e.standardError = full.standardError;
    e.t = full.t;
    e.probT = full.probT;
    // Turns the list of collinear positions into one flag per coefficient: with 3 coefficients and
    // position 2 listed, the flags are false, false, true.
    e.collinear.assign(full.estimate.size(), false);
    for (const std::size_t i : full.collinear) {
      if (i < e.collinear.size()) e.collinear[i] = true;
    }
    e.r2 = full.r2;
    context.regressions->push_back(std::move(e));
  }
}

}  // namespace ondrel::comparisons
