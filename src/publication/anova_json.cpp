/*
 * Turns a finished analysis of variance into one JSON value with fixed English keys.
 * AnovaResultJson picks the model that the line numbers refer to and passes each table to
 * TableJson, which builds the rows and hands comparisons, contrasts, regressions and assumption
 * checks to their own helpers. Results carry 1-based model line numbers, so the request travels
 * along to turn them into source text. What an analysis could not give shows as null, as a
 * "not_computed" reason or as an absent key, depending on the part. Nothing is shared between
 * calls.
 */
#include "publication/anova_json.h"

#include <string>
#include <vector>

#include "anova/anova_report.h"
#include "core/json_number.h"
#include "publication/group_labels.h"
#include "publication/result_tables.h"

namespace ondrel::publication {
namespace {

using nlohmann::json;

// The residual flag wins over the source's own kind, because callers also pass the model's last
// line here. The switch has no default, so a compiler that checks enum switches can point out a
// new kind; until it gets a case it would come out as "factor".
const char* KindName(const anova::ModelSource& s, bool residual) {
  if (residual) return "residual";
  switch (s.kind) {
    case anova::SourceKind::kInteraction:
      return "interaction";
    case anova::SourceKind::kNested:
      return "nested";
    case anova::SourceKind::kError:
      return "error";
    case anova::SourceKind::kFactor:
      break;
  }
  return "factor";
}

// The code is the index into the list, so the order of the names is part of the output's meaning:
// 1 gives "sqrt", 7 gives "arcsine_sqrt_percent" and 8 gives "unknown". New names go at the end.
const char* TransformationName(std::uint8_t code) {
  static constexpr const char* kNames[] = {
      "none",  "sqrt", "sqrt_plus_half", "sqrt_plus_one",
      "log10", "ln",   "arcsine_sqrt",   "arcsine_sqrt_percent"};
  return code < std::size(kNames) ? kNames[code] : "unknown";
}

// Indexed by the test's code like the transformation names: 0 gives "none", 11 gives "dunnett",
// and 12 or more gives "unknown" instead of reading past the list.
const char* TestKey(std::uint8_t code) {
  static constexpr const char* kNames[] = {
      "none",      "tukey",      "snk",           "bonferroni", "lsd",     "scott_knott",
      "contrasts", "regression", "waller_duncan", "duncan",     "scheffe", "dunnett"};
  return code < std::size(kNames) ? kNames[code] : "unknown";
}

// A row of a table: F and its probability only where the line is tested and F is
// defined (an error line has none; 0/0 has none).
json RowJson(const std::string& source, const anova::AnovaRow& row, bool tested) {
  // Both keys stay in the row as null when there is no F, so every row has the same shape.
  const bool hasF = tested && !row.fUndefined;
  return {{"source", source},
          {"df", row.gl},
          {"ss", JsonNumber(row.sq)},
          {"ms", JsonNumber(row.qm)},
          {"f", hasF ? JsonNumber(row.f) : json(nullptr)},
          {"p", hasF ? JsonNumber(row.prf) : json(nullptr)}};
}

// One comparison of means. Labels, counts and group letters are read at the index of the mean, so
// they must all have an entry for each mean and follow the same level order.
json MeansJson(const anova::AnovaRequest& request, const anova::LevelMeans& m) {
  const std::vector<std::string> labelOf = GroupLabelsByLevel(m, request.letters);
  // kNoControl marks a comparison without a control level. The flag also guards the lookup of the
  // control's label at the end, which would otherwise index with the sentinel.
  const bool dunnett = m.control != anova::LevelMeans::kNoControl;
  json levels = json::array();
  for (std::size_t i = 0; i < m.means.size(); ++i) {
    json level = {{"level", m.labels[i]},
                  {"n", m.counts[i]},
                  {"mean", JsonNumber(m.means[i])},
                  {"group", labelOf[i]}};
    // With adjusted means, "mean" holds the adjusted value and the observed one goes beside it.
    // The two extra vectors are read only in this case, so they may be empty otherwise.
    if (m.adjusted) {
      level["observed_mean"] = JsonNumber(m.observedMeans[i]);
      level["standard_error"] = JsonNumber(m.standardErrors[i]);
    }
    // Levels beyond the end of controlDms simply lack these two keys. differsFromControl is read
    // at the same index without its own check, so it must be at least as long.
    if (dunnett && i < m.controlDms.size()) {
      level["control_difference"] = JsonNumber(m.controlDms[i]);
      level["differs_from_control"] = static_cast<bool>(m.differsFromControl[i]);
    }
    levels.push_back(std::move(level));
  }
  // Minimum differences keyed by the range they belong to. The index is the range itself, so
  // entries 0 and 1 are skipped: a vector of size 4 gives the keys "2" and "3", and one of size 2
  // or less gives an empty object.
  json dmsOfRange = json::object();
  for (std::size_t k = 2; k < m.dmsOfRange.size(); ++k) {
    dmsOfRange[std::to_string(k)] = JsonNumber(m.dmsOfRange[k]);
  }
  // A minimum difference or critical value of zero or less means there is none and becomes null,
  // so a reader never takes 0 for a real threshold.
  json out = {{"source", request.Source(m.line).line},
              {"option", m.option},
              {"split_code", m.splitCode},
              {"within", m.within},
              {"factor", m.factor},
              {"test", TestKey(m.test)},
              {"alpha", JsonNumber(m.alpha)},
              {"adjusted", m.adjusted},
              {"levels", std::move(levels)},
              {"order", m.order},
              {"groups", m.groups},
              {"minimum_difference", m.dms > 0 ? JsonNumber(m.dms) : json(nullptr)},
              {"minimum_difference_of_range", std::move(dmsOfRange)},
              {"critical_value", m.criticalValue > 0 ? JsonNumber(m.criticalValue) : json(nullptr)},
              {"error", {{"name", m.errorName}, {"df", m.errorDf}, {"ms", JsonNumber(m.errorQm)}}}};
  out["control"] = dunnett ? json(m.labels[m.control]) : json(nullptr);
  return out;
}

json ContrastJson(const anova::AnovaRequest& request, const anova::ContrastEstimate& c) {
  return {{"source", request.Source(c.line).line},
          {"option", c.option},
          {"split_code", c.splitCode},
          {"within", c.within},
          {"number", c.number},
          {"factor", c.factor},
          {"levels", c.labels},
          {"coefficients", JsonNumbers(c.coefficients)},
          {"estimate", JsonNumber(c.estimate)},
          {"standard_error", JsonNumber(c.standardError)},
          {"t", JsonNumber(c.t)},
          {"p_t", JsonNumber(c.probT)},
          {"ss", JsonNumber(c.sumOfSquares)},
          {"p_f", JsonNumber(c.probF)},
          {"p_scheffe", JsonNumber(c.probScheffe)},
          {"alpha", JsonNumber(c.alpha)}};
}

// The list of terms sets the length. Estimates, errors, t, probabilities and collinearity flags
// are read at the same index unchecked, so each must be at least as long.
json RegressionJson(const anova::AnovaRequest& request, const anova::LevelRegressionEstimate& r) {
  json terms = json::array();
  for (std::size_t i = 0; i < r.terms.size(); ++i) {
    terms.push_back({{"term", r.terms[i]},
                     {"estimate", JsonNumber(r.estimate[i])},
                     {"standard_error", JsonNumber(r.standardError[i])},
                     {"t", JsonNumber(r.t[i])},
                     {"p", JsonNumber(r.probT[i])},
                     {"collinear", static_cast<bool>(r.collinear[i])}});
  }
  return {{"source", request.Source(r.line).line},
          {"option", r.option},
          {"split_code", r.splitCode},
          {"within", r.within},
          {"factor", r.factor},
          {"coefficients", std::move(terms)},
          {"r2_percent", JsonNumber(r.r2)}};
}

json AssumptionsJson(const anova::AnovaRequest& request, const anova::AssumptionChecks& a) {
  json homogeneity = json::array();
  for (const anova::HomogeneityTest& h : a.homogeneity) {
    // Bartlett and Levene are decided separately: the same source can have figures for one and a
    // "not_computed" reason for the other.
    homogeneity.push_back(
        {{"source", request.Source(h.line).line},
         {"groups", h.groups},
         {"bartlett", h.bartlettComputed
                          ? json{{"k2", JsonNumber(h.bartlett)}, {"p", JsonNumber(h.bartlettP)}}
                          : json{{"not_computed", h.bartlettReason}}},
         {"levene", h.leveneComputed ? json{{"f", JsonNumber(h.levene)},
                                            {"df1", h.leveneDf1},
                                            {"df2", h.leveneDf2},
                                            {"p", JsonNumber(h.leveneP)}}
                                     : json{{"not_computed", h.leveneReason}}}});
  }
  json outliers = json::array();
  for (const anova::OutlyingRecord& o : a.outliers) {
    // Records are counted from 0 inside and from 1 in the output: record 0 is written as 1.
    outliers.push_back({{"record", o.record + 1},
                        {"observed", JsonNumber(o.observed)},
                        {"fitted", JsonNumber(o.fitted)},
                        {"residual", JsonNumber(o.residual)},
                        {"studentized", JsonNumber(o.studentized)}});
  }
  // Fault 0 means W and its probability exist; any other code is written in their place.
  const bool shapiro = a.shapiroFault == 0;
  return {
      {"n", a.n},
      {"shapiro_wilk", shapiro ? json{{"w", JsonNumber(a.shapiroW)}, {"p", JsonNumber(a.shapiroP)}}
                               : json{{"fault", a.shapiroFault}}},
      {"homogeneity", std::move(homogeneity)},
      {"outliers", std::move(outliers)}};
}

json TableJson(const anova::AnovaRequest& request, const anova::AnovaTable& t) {
  const int lines = request.SourceCount();
  json rows = json::array();
  for (int i = 1; i <= lines && i <= static_cast<int>(t.rows.size()); ++i) {
    const bool error = request.IsErrorAt(i);
    const std::string name = i == lines ? std::string("residual") : request.Source(i).line;
    // Error lines are passed as untested, which makes their F and probability null.
    rows.push_back(RowJson(name, t.Row(i), !error));
    rows.back()["kind"] = KindName(request.Source(i), i == lines);
  }
  // One coefficient of variation per error of the model, in error order: error 1 is at index 0 of
  // the array.
  json cv = json::array();
  for (int n = 1; n <= request.ErrorCount(); ++n) {
    cv.push_back(JsonNumber(anova::CoefficientOfVariation(request, t, n)));
  }
  json out = {{"response", t.response},
              {"transformation", t.transformation},
              {"transformation_name", TransformationName(t.transformation)},
              {"rows", std::move(rows)},
              {"total", {{"df", t.total.gl}, {"ss", JsonNumber(t.total.sq)}}},
              {"cv_percent", std::move(cv)},
              {"mean", JsonNumber(t.mean)},
              {"observations", JsonNumber(t.observations)},
              {"left_out_records", t.leftOutRecords},
              {"sequential_sums", t.sequentialSums},
              {"unequal_cells", t.unequalCells}};
  // Comparisons, contrasts and regressions are always present, as empty arrays when there are
  // none. The optional analyses further down get a key only when the table holds them.
  json means = json::array();
  for (const anova::LevelMeans& m : t.comparisons) means.push_back(MeansJson(request, m));
  out["comparisons"] = std::move(means);
  json contrasts = json::array();
  for (const anova::ContrastEstimate& c : t.contrasts)
    contrasts.push_back(ContrastJson(request, c));
  out["contrasts"] = std::move(contrasts);
  json regressions = json::array();
  for (const auto& r : t.regressions) regressions.push_back(RegressionJson(request, r));
  out["regressions"] = std::move(regressions);
  if (t.assumptions) out["assumptions"] = AssumptionsJson(request, *t.assumptions);
  if (t.boxCox) {
    const anova::BoxCoxProfile& b = *t.boxCox;
    // A limit of the interval that was not reached becomes null, while lambda and the other limit
    // are still given.
    out["box_cox"] = b.computed
                         ? json{{"lambda", JsonNumber(b.lambda)},
                                {"log_likelihood", JsonNumber(b.logLikelihood)},
                                {"lower", b.lowerReached ? JsonNumber(b.lower) : json(nullptr)},
                                {"upper", b.upperReached ? JsonNumber(b.upper) : json(nullptr)},
                                {"suggestion", JsonNumber(b.suggestion)}}
                         : json{{"not_computed", b.reason}};
  }
  if (t.covariance) {
    const anova::CovarianceAnalysis& c = *t.covariance;
    // "fitted" tells whether the figures follow. The reason is tested on its own below, so
    // "not_computed" can stand beside fitted figures as well as replace them.
    json cov = {{"covariate", c.covariate}, {"fitted", c.fitted}};
    if (c.fitted) {
      cov["regression"] = RowJson(c.covariate, c.regression, true);
      cov["coefficient"] = JsonNumber(c.coefficient);
      cov["standard_error"] = JsonNumber(c.standardError);
      cov["covariate_mean"] = JsonNumber(c.covariateMean);
      cov["unadjusted_residual"] = RowJson("residual", c.unadjustedResidual, false);
    }
    if (!c.unavailable.empty()) cov["not_computed"] = c.unavailable;
    out["covariance"] = std::move(cov);
  }
  if (t.lattice) {
    const anova::LatticeAnalysis& l = *t.lattice;
    // An empty reason means the lattice analysis was done. Otherwise only the number of treatments
    // and the reason are written, never a mix of both.
    out["lattice"] =
        l.unavailable.empty()
            ? json{{"treatments", l.treatments},
                   {"blocks_adjusted", RowJson("blocks_adjusted", l.blocksAdjusted, false)},
                   {"intra_block_error", RowJson("intra_block_error", l.intraBlockError, false)},
                   {"coefficient", JsonNumber(l.coefficient)},
                   {"block_variance", JsonNumber(l.blockVariance)},
                   {"weight", JsonNumber(l.weight)},
                   {"replicates", JsonNumber(l.replicates)},
                   {"effective_error", JsonNumber(l.effectiveError)},
                   {"relative_efficiency_percent", JsonNumber(l.relativeEfficiency)}}
            : json{{"treatments", l.treatments}, {"not_computed", l.unavailable}};
  }
  return out;
}

// Names the last line "residual" just as TableJson does, so a row's "source" can be matched to its
// "line" here.
json ModelJson(const anova::AnovaRequest& model) {
  json lines = json::array();
  for (int i = 1; i <= model.SourceCount(); ++i) {
    const bool residual = i == model.SourceCount();
    lines.push_back({{"line", residual ? std::string("residual") : model.Source(i).line},
                     {"kind", KindName(model.Source(i), residual)}});
  }
  return lines;
}

}  // namespace

nlohmann::json AnovaResultJson(const anova::AnovaRequest& asked, const anova::AnovaResult& result) {
  // Line numbers in the main tables refer to the model actually analysed when the result carries
  // one, and to the requested model otherwise.
  const anova::AnovaRequest& model = result.analysedModel ? *result.analysedModel : asked;
  json tables = json::array();
  for (const anova::AnovaTable& t : result.tables) tables.push_back(TableJson(model, t));
  json joint = json::array();
  for (const anova::JointAnalysis& j : result.joint) {
    json experiments = json::array();
    for (const anova::ExperimentTable& e : j.experiments) {
      // The table of a single experiment is read against the requested model, whereas the lines
      // tested against the interaction, just below, use the analysed one. Where the two models
      // differ, swapping them would put wrong source names on the rows.
      experiments.push_back({{"level", e.level}, {"table", TableJson(asked, e.table)}});
    }
    json against = json::array();
    for (const int line : j.againstInteraction) against.push_back(model.Source(line).line);
    joint.push_back({{"experiment", j.experiment},
                     {"response", j.response},
                     {"transformation", j.transformation},
                     {"experiments", std::move(experiments)},
                     {"largest_residual_ms", JsonNumber(j.largestResidual)},
                     {"smallest_residual_ms", JsonNumber(j.smallestResidual)},
                     {"ratio", JsonNumber(j.ratio)},
                     {"heterogeneous", j.heterogeneous},
                     {"tested_against_interaction", std::move(against)}});
  }
  return {{"model", ModelJson(model)},
          {"tables", std::move(tables)},
          {"joint", std::move(joint)},
          {"refused_responses", result.refusedResponses}};
}

}  // namespace ondrel::publication
