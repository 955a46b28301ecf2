/*
 * Runs the regression for each requested response and collects reports, fits and messages.
 * PrepareModel validates the request once; then each response goes through FactorFor, FitSubset
 * and WriteRegressionReport on its own, so a failure in one normally leaves the others running.
 * EstimatesTable later turns the collected fits into tab-separated text.
 */
#include "regression/regression_run.h"

#include <cstdio>
#include "core/number_text.h"

#include "core/errors.h"

namespace ondrel::regression {
namespace {

// The factor of one response, or the message that stops it.
bool FactorFor(const Table& table, const std::vector<ModelTerm>& terms, std::size_t response,
               const Progress& progress, DataFactor& factor, std::vector<std::string>& messages) {
  FactorResult built = BuildFactor(table, terms, response, FactorRoute::kBySize, progress);
  if (!built.ok) {
    messages.push_back(built.message);
    return false;
  }
  if (built.factor.n == 0) {
    messages.push_back("Nenhum registro com todas as células preenchidas para a variável " +
                       table.Name(response) + ".");
    return false;
  }
  factor = std::move(built.factor);
  return true;
}

std::string Number17(Extended v) {
  return GeneralText(v, 17);
}

}  // namespace

// A failed response clears ok, but the fits already made stay in the outcome, so ok = false can
// come with usable results.
RegressionOutcome RunRegression(const Table& table, const RegressionRequest& request,
                                Report& report) {
  RegressionOutcome out;
  const PreparedModel model = PrepareModel(table, request.terms, request.responses);
  if (!model.ok) {
    out.messages.push_back(model.message);
    return out;
  }
  out.ok = true;
  // The full model is fitted here, so the subset handed to FitSubset is every term position in
  // order.
  std::vector<std::size_t> all(model.terms.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  for (const std::size_t response : model.responses) {
    DataFactor factor;
    if (!FactorFor(table, model.terms, response, request.progress, factor, out.messages)) {
      out.ok = false;
      // A cancellation applies to the whole run; other failures concern one response and the loop
      // moves on.
      if (out.messages.back() == kCancelledMessage) break;
      continue;
    }
    // The records are finite, but their sums can still overflow or divide by zero
    // (values near 1e308, a column constant to the last digit): the fault names the
    // response and the terms instead of stopping the whole run without a word of
    // where, and the other responses go on.
    Fit fit;
    // The report is built apart and appended only when complete, so a fault halfway through leaves
    // no partial section behind.
    Report piece;
    try {
      fit = FitSubset(factor, all);
      WriteRegressionReport(piece, table, model.terms, response, factor, fit, request.options,
                            request.decimalSeparator);
    } catch (const RuntimeFault& e) {
      std::string terms;
      for (const auto& t : model.terms) terms += (terms.empty() ? "" : ", ") + t.text;
      out.messages.push_back("Variável resposta " + table.Name(response) + " (termos " + terms +
                             ", " + std::to_string(factor.n) + " registros): " + e.what() +
                             "; os valores são grandes ou pequenos demais para a aritmética.");
      out.ok = false;
      continue;
    }
    report.Append(piece.Text());
    ResponseFit rf;
    rf.response = table.Name(response);
    rf.skipped = factor.skipped;
    rf.notFinite = factor.notFinite;
    for (const auto& t : model.terms) rf.termTexts.push_back(t.text);
    // Must come before the move on the next line, which empties fit.
    rf.statistics = Statistics(fit, false);
    rf.fit = std::move(fit);
    out.fits.push_back(std::move(rf));
  }
  return out;
}

std::string EstimatesTable(const std::vector<ResponseFit>& fits) {
  std::string out = "resposta\ttermo\testimativa\terro_padrao\tt\tP\n";
  for (const ResponseFit& rf : fits) {
    const Fit& f = rf.fit;
    for (std::size_t i = 0; i < f.Pivots(); ++i) {
      // Parameter 0 is the intercept, so parameter i takes its text from position i - 1.
      out += rf.response + "\t" + (i == 0 ? std::string("(intercepto)") : rf.termTexts[i - 1]);
      if (f.singular[i]) {
        out += "\tNA\tNA\tNA\tNA\n";
        continue;
      }
      out += "\t" + Number17(f.b[i]);
      if (rf.statistics.mseDefined) {
        const auto p = TProbability(rf.statistics.t[i], f.dfE);
        out += "\t" + Number17(rf.statistics.se[i]) + "\t" + Number17(rf.statistics.t[i]) + "\t" +
               Number17(*p) + "\n";
      } else {
        out += "\tNA\tNA\tNA\n";
      }
    }
  }
  return out;
}

}  // namespace ondrel::regression
