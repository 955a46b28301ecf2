/*
 * Turns finished fits and selection outcomes into JSON without refitting anything.
 * RegressionResultJson passes each response's fit to FitJson, which derives the analysis of
 * variance from the residual sums and pairs each pivot with its statistics. Figures that are
 * undefined for a fit are written as null, so their keys stay present. SelectionResultJson only
 * rearranges names that the selection already settled.
 */
#include "regression/regression_json.h"

#include <optional>
#include <string>

#include "core/json_number.h"

namespace ondrel::regression {
namespace {

using nlohmann::json;

json OptionalNumber(const std::optional<Extended>& x) {
  return x ? JsonNumber(*x) : json(nullptr);
}

json FitJson(const ResponseFit& rf) {
  const Fit& f = rf.fit;
  const FitStatistics& s = rf.statistics;
  // ssres[0] is the residual after the intercept alone: the corrected total.
  const Extended total = f.ssres.empty() ? 0 : f.ssres[0];
  const Extended model = total - f.sse;
  // Guards both divisions below: rank 0 leaves no model mean square. With total 100, sse 40, rank
  // 2 and mse 4, model is 60, F is 60 / 2 / 4 = 7.5 and r2 is 0.6.
  const bool tested = s.mseDefined && f.rank > 0;
  const Extended fValue = tested ? model / static_cast<Extended>(f.rank) / s.mse : 0;
  json coefficients = json::array();
  for (std::size_t i = 0; i < f.Pivots(); ++i) {
    // A singular pivot holds 0 in b, so null keeps it distinct from a genuine zero estimate.
    const bool estimable = !f.singular[i];
    const bool withError = estimable && s.mseDefined;
    // Pivot 0 is the intercept, so pivot i belongs to f.terms[i - 1]. That value indexes the
    // factor's full term list, which termTexts must therefore follow even when the fit uses a
    // subset.
    json c = {{"term", i == 0 ? std::string("(intercept)") : rf.termTexts[f.terms[i - 1]]},
              {"singular", !estimable},
              {"estimate", estimable ? JsonNumber(f.b[i]) : json(nullptr)},
              {"standard_error", withError ? JsonNumber(s.se[i]) : json(nullptr)},
              {"t", withError ? JsonNumber(s.t[i]) : json(nullptr)},
              {"p", withError ? OptionalNumber(TProbability(s.t[i], f.dfE)) : json(nullptr)}};
    // The intercept gets neither key, rather than nulls.
    if (i > 0) {
      c["ss_sequential"] = i < s.typeI.size() ? JsonNumber(s.typeI[i]) : json(nullptr);
      c["ss_partial"] = i < s.typeII.size() ? JsonNumber(s.typeII[i]) : json(nullptr);
    }
    coefficients.push_back(std::move(c));
  }
  return {{"response", rf.response},
          {"records_used", f.n},
          {"records_left_out", rf.skipped},
          {"not_finite_records", rf.notFinite},
          {"rank", f.rank},
          {"df_model", f.rank},
          {"df_error", f.dfE},
          {"ss_model", JsonNumber(model)},
          {"ss_error", JsonNumber(f.sse)},
          {"ss_total", JsonNumber(total)},
          {"ms_error", s.mseDefined ? JsonNumber(s.mse) : json(nullptr)},
          {"f", tested ? JsonNumber(fValue) : json(nullptr)},
          {"p", tested ? OptionalNumber(FProbability(fValue, f.rank, f.dfE)) : json(nullptr)},
          {"r2", total > 0 ? JsonNumber(model / total) : json(nullptr)},
          {"coefficients", std::move(coefficients)}};
}

}  // namespace

nlohmann::json RegressionResultJson(const RegressionOutcome& outcome) {
  json fits = json::array();
  for (const ResponseFit& rf : outcome.fits) fits.push_back(FitJson(rf));
  return {{"fits", std::move(fits)}};
}

nlohmann::json SelectionResultJson(const SelectionRequest& request,
                                   const SelectionOutcome& outcome) {
  json models = json::array();
  // RunSelection appends to both lists together and skips failed responses, so i pairs them but is
  // not a position in the request. An empty terms list means the intercept alone.
  for (std::size_t i = 0; i < outcome.finalModels.size(); ++i) {
    models.push_back({{"response", outcome.finalResponses[i]}, {"terms", outcome.finalModels[i]}});
  }
  const char* method = request.method == SelectionMethod::kForward    ? "forward"
                       : request.method == SelectionMethod::kStepwise ? "stepwise"
                                                                      : "backward";
  return {
      {"method", method}, {"candidate_terms", request.terms}, {"final_models", std::move(models)}};
}

}  // namespace ondrel::regression
