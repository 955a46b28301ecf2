#include "anova/anova_engine.h"

#include <cmath>
#include <exception>
#include <optional>

#include "anova/analysis_of_covariance.h"
#include "anova/anova_messages.h"
#include "anova/anova_report.h"
#include "anova/assumptions.h"
#include "anova/box_cox.h"
#include "anova/error_terms.h"
#include "anova/joint_analysis.h"
#include "anova/lattice_analysis.h"
#include "anova/least_squares_model.h"
#include "anova/least_squares_sums.h"
#include "anova/model_dialog_logic.h"
#include "anova/sums_of_squares.h"
#include "anova/transformations.h"
#include "numerics/f_distribution.h"
#include "table/spreadsheet_common.h"

namespace ondrel::anova {
namespace {

// The columns of a line's term, in the order the post-analyses expect (inner names,
// then outer names).
std::vector<std::size_t> ColumnsOf(const WorkingData& data, const Term& term) {
  std::vector<std::size_t> cols;
  for (const auto& n : term.AllNames()) {
    cols.push_back(static_cast<std::size_t>(data.ColumnOfName(n)));
  }
  return cols;
}

void RunPostAnalyses(AnovaRequest& run, AnovaTable& table, const WorkingData& data,
                     const Response& response, const LeastSquaresFit* leastSquares, Report& report,
                     Prompter& prompter, PostAnalysisRunner& runner,
                     const AnovaRunOptions& options) {
  for (int j = 1; j <= run.SourceCount(); ++j) {
    const ModelSource& source = run.Source(j);
    if (run.IsErrorAt(j)) continue;
    try {
      for (int k = 1; k <= static_cast<int>(source.options.size()); ++k) {
        SourceOption& option = run.Option(j, k);
        PostAnalysisRequest request{run,
                                    option,
                                    table,
                                    table.comparisons,
                                    table.contrasts,
                                    table.regressions,
                                    data,
                                    response,
                                    table.response,
                                    j,
                                    k,
                                    ColumnsOf(data, source.term),
                                    {},
                                    ErrorTermName(run, j, option),
                                    report,
                                    prompter,
                                    options.decimalSeparator,
                                    leastSquares};
        if (source.kind == SourceKind::kFactor) {
          try {
            request.errorTerm = ErrorTermOfOption(run, table, j, option);
            runner.RunFactorSlot(request);
          } catch (const std::exception&) {
            prompter.Error(kFactorSlotFaultMessage);
          }
        } else {
          request.errorTerm = ErrorTermOfOption(run, table, j, option);
          runner.RunSplitSlot(request);
        }
      }
    } catch (const std::exception&) {
      prompter.Error(kBlankFieldsMessage);
    }
  }
}

// Shows every message through the user's prompter and keeps its text for the result.
class RecordingPrompter : public Prompter {
 public:
  RecordingPrompter(Prompter& shown, std::vector<std::string>& texts)
      : shown_(shown), texts_(texts) {}
  void Warning(const std::string& text) override {
    texts_.push_back(text);
    shown_.Warning(text);
  }
  void Information(const std::string& text) override {
    texts_.push_back(text);
    shown_.Information(text);
  }
  void Error(const std::string& text) override {
    texts_.push_back(text);
    shown_.Error(text);
  }
  bool YesNo(const std::string& text) override { return shown_.YesNo(text); }
  Answer YesNoCancel(const std::string& text) override { return shown_.YesNoCancel(text); }
  bool OkCancel(const std::string& text) override { return shown_.OkCancel(text); }
  std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial) override {
    return shown_.InputText(caption, prompt, initial);
  }
  std::optional<std::vector<std::string>> InputList(const std::string& caption,
                                                    const std::string& prompt,
                                                    std::size_t count) override {
    return shown_.InputList(caption, prompt, count);
  }
  Prompter* Forwarded() override { return &shown_; }

 private:
  Prompter& shown_;
  std::vector<std::string>& texts_;
};

// The covariate's column: a numeric field that is neither a factor of the model nor
// a response, in a model whose only error is the residual. nullopt, with the
// message shown, otherwise.
std::optional<std::size_t> CheckCovariate(const AnovaRequest& request, const WorkingData& data,
                                          Prompter& prompter) {
  const std::string& name = request.covariate;
  const long column = data.ColumnOfName(name);
  if (column < 0) {
    prompter.Warning(MissingCovariateMessage(name));
    return std::nullopt;
  }
  const auto c = static_cast<std::size_t>(column);
  if (!data.Data().IsNumeric(c)) {
    prompter.Warning(NotNumericCovariateMessage(name));
    return std::nullopt;
  }
  for (const std::size_t f : LayoutOf(request, data).columns) {
    if (f == c) {
      prompter.Warning(CovariateInModelMessage(name));
      return std::nullopt;
    }
  }
  for (const ResponseRequest& r : request.responses) {
    if (r.name == name) {
      prompter.Warning(CovariateIsResponseMessage(name));
      return std::nullopt;
    }
  }
  if (request.ErrorCount() > 1) {
    prompter.Warning(kCovariateErrorLinesMessage);
    return std::nullopt;
  }
  return c;
}

// The least-squares fit the adjusted means come from; with a covariate, the table's
// rows are adjusted for it first. A covariate the lines span adjusts nothing, and
// the means are then those of the model without it.
std::unique_ptr<LeastSquaresFit> FitForMeans(const AnovaRequest& request, const WorkingData& data,
                                             const Response& response,
                                             std::optional<std::size_t> covariateColumn,
                                             AnovaTable& table, Prompter& prompter) {
  CellSums sums;
  auto fit = FitLeastSquares(request, data, response, covariateColumn, &sums);
  if (!fit->model) {
    prompter.Warning(NoLeastSquaresMessage(fit->unavailable));
    if (covariateColumn) {
      CovarianceAnalysis c;
      c.covariate = request.covariate;
      c.unavailable = fit->unavailable;
      table.covariance = std::move(c);
      // Nothing was adjusted for it: the table and the tests are those of the model
      // without it.
      fit->covariate = false;
      if (!request.adjustedMeans) return nullptr;
    }
    return fit;
  }
  if (!covariateColumn) return fit;
  AdjustForCovariate(request, *fit->model, sums, table);
  if (table.covariance->fitted) return fit;
  if (!request.adjustedMeans) return nullptr;
  return FitLeastSquares(request, data, response, std::nullopt);
}

}  // namespace

void CompleteFTest(AnovaRow& row, const AnovaRow& e) {
  // Both mean squares 0 (constant data): 0/0 is no evidence at all, and the
  // 999999999 kept for a positive source over a null error would read as highly
  // significant. A source or an error without degrees of freedom (an aliased
  // line, a saturated model) has no F either: its probability of old, 1e-6, read
  // as highly significant too.
  if ((e.qm <= 0 && row.qm <= 0) || row.gl <= 0 || e.gl <= 0) {
    row.fUndefined = true;
    row.f = 0;
    row.prf = 1;
    return;
  }
  row.f = e.qm > 0 ? row.qm / e.qm : Extended{999999999};
  if (row.f <= 0) row.f = 1e-11L;
  row.prf = FUpperTail(row.gl, e.gl, row.f, FTailMethod::kApproximateFromF100);
  if (row.prf < 0) row.prf = 1e-6L;
}

bool CheckModelNames(const AnovaRequest& request, const WorkingData& data, Prompter& prompter) {
  for (int j = 1; j < request.SourceCount(); ++j) {
    const ModelSource& source = request.Source(j);
    const Term& term = source.term;
    bool ok = !term.inner.empty() && (term.kind != Term::Kind::Nested || !term.outer.empty());
    // A name must be a field's whole name: a name that is only part of a longer
    // one has no column of its own.
    for (const auto& name : term.AllNames()) {
      if (data.ColumnOfName(name) < 0) ok = false;
    }
    if (!ok) {
      prompter.Warning(kNamesCheckMessage);
      return false;
    }
    if (term.inner.size() > static_cast<std::size_t>(kMaxTermFactors)) {
      prompter.Warning(TooManyFactorsMessage(source.line));
      return false;
    }
  }
  return true;
}

std::optional<AnovaTable> ComputeTable(const AnovaRequest& request, const WorkingData& data,
                                       const Response& response, Prompter& prompter,
                                       bool sequential) {
  // Totals.
  if (response.Illegal()) {
    prompter.Warning(kIllegalTransformMessage);
    return std::nullopt;
  }
  const std::size_t count = response.Count();
  if (count == 0) {
    // A table computed on "0.001 observations" would print numbers that mean
    // nothing: the variable is refused and nothing is computed for it.
    prompter.Warning(kNoDataMessage);
    return std::nullopt;
  }
  AnovaTable table;
  table.transformation = response.Transformation();
  table.mean = response.Mean();
  table.observations = static_cast<Extended>(count);
  const Extended c = static_cast<Extended>(count);
  // Σ(y − mean)², less the square of the residual sum of the deviations, which
  // corrects the rounding of the mean itself.
  Extended dev = 0, dev2 = 0;
  {
    const Extended mean = response.Mean();
    for (std::size_t r = 0; r < response.RecordCount(); ++r) {
      if (!response.Enters(r)) continue;
      const Extended d = response.Value(r) - mean;
      dev += d;
      dev2 += d * d;
    }
  }
  table.total.sq = dev2 - dev * dev / c;
  table.total.gl = static_cast<std::int32_t>(std::nearbyint(c)) - 1;
  table.total.qm = (c - 1) != 0 ? table.total.sq / (c - 1) : Extended{0};

  // Sources. The marginal formulas hold for balanced cells. Otherwise each line gets
  // the least-squares sum of squares it adds to the lines above it; where those are
  // the marginal ones anyway (one factor, nested terms), the marginal ones are kept.
  // Every line's cells come from those of all the model's factors: one pass over the
  // records for the whole table.
  const int lines = request.SourceCount();
  const ModelLayout layout = LayoutOf(request, data);
  const CellTable cells = lines > 1 ? data.Cells(layout.columns, response) : CellTable{};
  std::vector<SourceSums> sums;
  for (int q = 1; q < lines; ++q) {
    sums.push_back(SumsOfSquares(cells, layout.terms[static_cast<std::size_t>(q - 1)],
                                 request.Source(q).term));
  }
  table.leftOutRecords = response.RecordCount() - count;
  if (lines > 1 && sequential) {
    if (!IsBalancedLayout(cells)) {
      std::vector<SourceSums> sequential = SequentialSums(cells, layout.terms);
      const Extended tolerance = 1e-10L * std::fabs(table.total.sq);
      for (std::size_t i = 0; i < sums.size(); ++i) {
        if (sequential[i].gl != sums[i].gl ||
            std::fabs(sequential[i].sq - sums[i].sq) > tolerance) {
          table.sequentialSums = true;
        }
      }
      if (table.sequentialSums) sums = std::move(sequential);
      for (std::size_t c = 1; c < cells.CellCount(); ++c) {
        if (cells.Count(c) != cells.Count(0)) table.unequalCells = true;
      }
    }
  }
  table.rows.assign(static_cast<std::size_t>(lines), AnovaRow{});
  Extended sumSq = 0;
  long long sumGl = 0;
  for (int q = 1; q < lines; ++q) {
    AnovaRow& row = table.Row(q);
    row.sq = sums[static_cast<std::size_t>(q - 1)].sq;
    row.gl = static_cast<std::int32_t>(sums[static_cast<std::size_t>(q - 1)].gl);
    row.qm = row.gl > 0 ? row.sq / row.gl : Extended{0};
    sumSq += row.sq;
    sumGl += row.gl;
  }
  // Residual.
  AnovaRow& residual = table.Row(lines);
  residual.sq = table.total.sq - sumSq;
  residual.gl = static_cast<std::int32_t>(table.total.gl - sumGl);
  residual.qm = residual.gl >= 1 ? residual.sq / residual.gl : Extended{0};
  // F and probabilities.
  for (int i = 1; i <= lines; ++i) {
    if (request.IsErrorAt(i)) continue;
    CompleteFTest(table.Row(i), table.Row(request.ErrorLineOf(i)));
  }
  return table;
}

AnovaResult RunAnova(const AnovaRequest& request, const Table& table, Report& report,
                     Prompter& shown, PostAnalysisRunner* runner, const AnovaRunOptions& options) {
  AnovaResult result;
  RecordingPrompter prompter(shown, result.messages);
  if (table.ColumnCount() > kMaxAnalysisFields) {
    result.refused = true;
    prompter.Warning(kTooManyFieldsMessage);
    return result;
  }
  if (request.sources.empty() || request.SourceCount() > kMaxSources ||
      !request.sources.back().IsError() ||
      request.responses.size() > static_cast<std::size_t>(kMaxResponses)) {
    result.refused = true;
    prompter.Warning(kNamesCheckMessage);
    return result;
  }
  std::optional<WorkingData> own;
  const WorkingData& data = options.data != nullptr ? *options.data : own.emplace(table);
  if (!CheckModelNames(request, data, prompter)) {
    result.refused = true;
    return result;
  }
  std::optional<std::size_t> covariateColumn;
  if (!request.covariate.empty()) {
    covariateColumn = CheckCovariate(request, data, prompter);
    if (!covariateColumn) {
      result.refused = true;
      return result;
    }
    if (!request.assumptionLines.empty() || request.boxCox) {
      prompter.Warning(kCovariateChecksMessage);
    }
  }
  // A group of experiments: the tables and tests are those of the combined model.
  std::optional<std::size_t> experimentColumn;
  if (!request.experiment.empty()) {
    std::string refusal;
    const long column = data.ColumnOfName(request.experiment);
    if (column < 0) {
      refusal = MissingExperimentMessage(request.experiment);
    } else if (covariateColumn) {
      refusal = kExperimentCovariateMessage;
    } else {
      result.analysedModel = CombinedModel(request, refusal);
    }
    if (!result.analysedModel) {
      prompter.Warning(refusal);
      result.refused = true;
      return result;
    }
    experimentColumn = static_cast<std::size_t>(column);
    if (!request.assumptionLines.empty()) {
      prompter.Warning(kExperimentChecksMessage);
    }
  }
  const AnovaRequest& model = result.analysedModel ? *result.analysedModel : request;
  // The tests write the level they used back into the options: the run's own copy.
  AnovaRequest run = model;

  // Every factor of the model: a record with a blank cell in any of them is left out.
  const std::vector<std::size_t> modelColumns = LayoutOf(model, data).columns;

  for (const ResponseRequest& chosen : request.responses) {
    const std::string& name = chosen.name;
    const long column = data.ColumnOfName(name);
    if (column < 0 || !table.IsNumeric(static_cast<std::size_t>(column))) {
      // A column of numbers with one word among them is text: say which cell.
      const std::string reason =
          column < 0 ? std::string() : TextColumnReason(table, static_cast<std::size_t>(column));
      prompter.Warning(column < 0       ? MissingResponseMessage(name)
                       : reason.empty() ? std::string(kNotNumericResponseMessage)
                                        : std::string(kNotNumericResponseMessage) + "\r" + reason);
      continue;
    }
    // The untransformed variable first, then each transformation in the order chosen.
    std::vector<std::uint8_t> codes{kNoTransform};
    codes.insert(codes.end(), chosen.transformations.begin(), chosen.transformations.end());
    bool stopped = false;
    bool refused = false;
    for (std::size_t s = 0; s < codes.size(); ++s) {
      const Response response = data.MakeResponse(static_cast<std::size_t>(column), codes[s],
                                                  modelColumns, covariateColumn);
      if (s == 0 && response.LeftOutNotFinite() > 0) {
        prompter.Warning(NotFiniteResponseMessage(name, response.LeftOutNotFinite()));
      }
      if (s == 0 && response.LeftOutForBlankFactor() > 0) {
        prompter.Warning(BlankFactorMessage(response.LeftOutForBlankFactor()));
      }
      if (s == 0 && response.LeftOutForCovariate() > 0) {
        prompter.Warning(BlankCovariateMessage(request.covariate, response.LeftOutForCovariate()));
      }
      if (response.Count() == 0) {
        // No values: refused once, whatever the transformations.
        prompter.Warning(kNoDataMessage);
        refused = true;
        break;
      }
      // After an illegal value, the variable's later transformations stop at their
      // first value.
      if (stopped) {
        prompter.Warning(kIllegalTransformMessage);
        continue;
      }
      std::optional<AnovaTable> computed;
      std::unique_ptr<LeastSquaresFit> leastSquares;
      std::optional<JointAnalysis> joint;
      // The combined model with the errors this pair's interactions chose.
      AnovaRequest pairModel;
      const char sep = options.decimalSeparator;
      try {
        if (experimentColumn) {
          joint = AnalyseExperiments(request, data, name, static_cast<std::size_t>(column),
                                     codes[s], *experimentColumn, sep);
          report.Append(ExperimentsReport(request, *joint, sep));
        }
        computed = joint ? CombinedTable(request, model, *joint, data, response, prompter)
                         : ComputeTable(model, data, response, prompter);
        if (!computed) {
          stopped = true;
          continue;
        }
        computed->response = name;
        if (joint) {
          pairModel = model;
          ChooseTreatmentErrors(pairModel, *computed, *joint);
        }
        const AnovaRequest& shown = joint ? pairModel : model;
        std::optional<LatticeLines> lattice;
        if (!covariateColumn && !experimentColumn) lattice = LatticeLinesOf(model, data, response);
        if (lattice) {
          LatticeFit fitted =
              FitLattice(model, data, response, computed->Row(model.SourceCount()), *lattice);
          computed->lattice = std::move(fitted.analysis);
          leastSquares = std::move(fitted.fit);
        } else if (request.adjustedMeans || covariateColumn) {
          leastSquares = FitForMeans(model, data, response, covariateColumn, *computed, prompter);
        }
        std::string text = TableReport(shown, *computed, sep);
        if (joint) {
          // Which error each line used, right under the table.
          text.erase(text.find_last_not_of("\r\n") + 1);
          text += "\r\n" + CombinedNote(pairModel, *joint) + "\r\n\r\n";
        }
        report.Append(text);
        // The checks of the model, right under its table, before the post-analyses.
        if (covariateColumn || experimentColumn) {
          // Their model has no covariate; the combined model has no line of the request.
        } else if (!model.assumptionLines.empty()) {
          computed->assumptions = CheckAssumptions(model, data, response, *computed);
          report.Append(AssumptionsReport(model, *computed->assumptions, sep));
        }
        if (model.boxCox && s == 0 && !covariateColumn) {
          computed->boxCox = ProfileBoxCox(model, data, response);
          report.Append(BoxCoxReport(*computed->boxCox, sep));
        }
      } catch (const std::exception&) {
        prompter.Error(kBlankFieldsMessage);
      }
      if (!computed) continue;
      result.tables.push_back(std::move(*computed));
      if (joint) {
        for (int j = 1; j < run.SourceCount(); ++j) {
          run.Source(j).testedAgainst = pairModel.Source(j).testedAgainst;
        }
        result.joint.push_back(std::move(*joint));
      }
      if (runner != nullptr) {
        RunPostAnalyses(run, result.tables.back(), data, response, leastSquares.get(), report,
                        prompter, *runner, options);
      }
    }
    if (refused) ++result.refusedResponses;
  }
  return result;
}

}  // namespace ondrel::anova
