/*
 * Puts the rows of a least-squares fit with a covariate into the analysis table and words the
 * result for the report. AdjustForCovariate needs a table whose total and residual are already
 * computed, since it keeps the old residual and takes degrees of freedom from the total. The two
 * text functions read just the CovarianceAnalysis stored in the table.
 */
#include "anova/analysis_of_covariance.h"

#include <cmath>

#include "anova/anova_engine.h"
#include "anova/anova_messages.h"
#include "core/number_format.h"
#include "core/utf8.h"

namespace ondrel::anova {

void AdjustForCovariate(const AnovaRequest& request, const LeastSquaresModel& model,
                        const CellSums& sums, AnovaTable& table) {
  CovarianceAnalysis c;
  c.covariate = request.covariate;
  c.covariateMean = sums.covariateMean;
  const int lines = request.SourceCount();
  // Copied before the early return and before the residual row is overwritten below.
  c.unadjustedResidual = table.Row(lines);
  c.fitted = model.CovariateFitted();
  if (!c.fitted) {
    table.covariance = std::move(c);
    return;
  }
  for (int q = 1; q < lines; ++q) {
    AnovaRow& row = table.Row(q);
    const SourceSums& s = model.SequentialSums()[static_cast<std::size_t>(q - 1)];
    // CompleteFTest sets fUndefined but does not clear it, so a flag from the earlier test must be
    // wiped here.
    row = AnovaRow{};
    row.gl = static_cast<std::int32_t>(s.gl);
    row.sq = s.sq;
    row.qm = row.gl > 0 ? row.sq / row.gl : Extended{0};
  }
  AnovaRow& residual = table.Row(lines);
  residual = AnovaRow{};
  // total.gl + 1 is the number of observations: with total.gl 23 and rank 7, 24 - 7 = 17.
  residual.gl =
      static_cast<std::int32_t>(table.total.gl + 1 - static_cast<long long>(model.Rank()));
  residual.sq = model.ResidualSquares();
  residual.qm = residual.gl >= 1 ? residual.sq / residual.gl : Extended{0};
  // What the covariate adds to every line: b² / (its variance factor), the drop of
  // the residual when it joins the model last.
  c.coefficient = model.CovariateCoefficient();
  const Extended factor = model.CovariateVarianceFactor();
  c.regression.gl = 1;
  c.regression.sq = factor > 0 ? c.coefficient * c.coefficient / factor : Extended{0};
  c.regression.qm = c.regression.sq;
  // With b = 2, factor 0.5 and residual mean square 2, the regression SQ is 8 and the standard
  // error 1, so F = 8 / 2 equals (b / error)² = 4.
  c.standardError = residual.gl >= 1 ? std::sqrt(residual.qm * factor) : Extended{0};
  CompleteFTest(c.regression, residual);
  for (int q = 1; q < lines; ++q) CompleteFTest(table.Row(q), residual);
  table.covariance = std::move(c);
}

std::string CovariateRowText(const CovarianceAnalysis& covariance) {
  const AnovaRow& row = covariance.regression;
  const auto sq = [](Extended v, int width) {
    // Zero is below 1e-6 and so takes the exponent form too.
    return (v > 1e9L || v < 1e-6L) ? FormatExponent(v, width) : FormatFixed(v, width, 6);
  };
  std::string line = utf8::PadRight(utf8::Left(covariance.covariate, 20), 20) + " " +
                     FormatInteger(row.gl, 4) + " " + sq(row.sq, 18) + " " + sq(row.qm, 17) + " ";
  // An undefined F holds the placeholders f = 0 and prf = 1, which must not be printed as results.
  if (row.fUndefined) {
    line += std::string(kUndefinedFText) + " " + kUndefinedPText;
  } else {
    line += (row.f > 1e7L ? FormatExponent(row.f, 10) : FormatFixed(row.f, 10, 3)) + " " +
            FormatFixed(row.prf, 5, 4);
  }
  return line + "\r\n";
}

std::string CovarianceNote(const CovarianceAnalysis& covariance, char sep) {
  // Tested before fitted, which FitForMeans leaves unset when there is no model.
  if (!covariance.unavailable.empty()) {
    return "Análise de covariância não feita: " + covariance.unavailable +
           ";\r\na tabela é a da análise de variância.\r\n";
  }
  if (!covariance.fitted) {
    return "Análise de covariância: a covariável " + covariance.covariate +
           " é constante dentro das\r\ncombinações de níveis do modelo; nada foi ajustado.\r\n";
  }
  return "Análise de covariância, covariável " + covariance.covariate +
         ": cada linha ajustada para a covariável\r\ne para as linhas acima dela; o resíduo, "
         "para todas.\r\nCoeficiente de regressão (b): " +
         GeneralNumberText(covariance.coefficient, sep) +
         "  Erro padrão: " + GeneralNumberText(covariance.standardError, sep) +
         "\r\nMédias ajustadas para " + covariance.covariate + " = " +
         GeneralNumberText(covariance.covariateMean, sep) + "\r\n";
}

}  // namespace ondrel::anova
