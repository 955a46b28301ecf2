/*
 * Rewrites a one-trial model into a model over several experiments, computes the tables of both
 * and words their reports. AnalyseExperiments must run before CombinedTable, which pools the
 * residuals of the separate tables it collected. ChooseTreatmentErrors then changes both the model
 * and the combined table and records the changed lines in the joint result, from which
 * CombinedNote explains the tests. These steps find rows by position, so they depend on the line
 * order that CombinedModel lays down: experiment, nested lines, crossed lines, their interactions,
 * residual.
 */
#include "anova/joint_analysis.h"

#include <algorithm>
#include <map>

#include "anova/anova_engine.h"
#include "anova/anova_report.h"
#include "anova/least_squares_model.h"
#include "anova/least_squares_sums.h"
#include "core/number_format.h"
#include "core/utf8.h"

namespace ondrel::anova {
namespace {

const std::string kDashes(80, '-');

// The experiments' own tables repeat what the combined run already says (a value
// outside a transformation's domain, a response without values): nothing more is
// shown for them.
class QuietPrompter : public Prompter {
 public:
  void Warning(const std::string&) override {}
  void Information(const std::string&) override {}
  void Error(const std::string&) override {}
  // Questions get the declining answer, so a table computed in silence neither waits for the user
  // nor takes an option nobody chose.
  bool YesNo(const std::string&) override { return false; }
  Answer YesNoCancel(const std::string&) override { return Answer::Cancel; }
  bool OkCancel(const std::string&) override { return false; }
  std::optional<std::string> InputText(const std::string&, const std::string&,
                                       const std::string&) override {
    return std::nullopt;
  }
};

// Line numbers here are those of the request, counted from 1, not those of the combined model.
bool Within(const AnovaRequest& request, int line) {
  return std::find(request.withinExperiment.begin(), request.withinExperiment.end(), line) !=
         request.withinExperiment.end();
}

}  // namespace

std::optional<AnovaRequest> CombinedModel(const AnovaRequest& request, std::string& refusal) {
  const std::string& e = request.experiment;
  // The residual counts as one error, so more than one means that the request has an error line of
  // its own.
  if (request.ErrorCount() > 1) {
    refusal =
        "A análise conjunta de experimentos usa só o resíduo como erro:\rtire do modelo as "
        "linhas de erro (erro=...)!";
    return std::nullopt;
  }
  AnovaRequest model = request;
  model.sources.clear();
  model.withinExperiment.clear();
  std::vector<int> within, crossed;
  // The last source is the residual. It is left out here and a new one is appended once the other
  // lines are in place.
  for (int j = 1; j < request.SourceCount(); ++j) {
    const ModelSource& source = request.Source(j);
    for (const auto& name : source.term.AllNames()) {
      if (name == e) {
        refusal = "O campo dos experimentos, " + e + ", é também um fator do modelo!";
        return std::nullopt;
      }
    }
    if (Within(request, j)) {
      if (source.kind != SourceKind::kFactor) {
        refusal = "Só uma linha de um fator fica dentro de cada experimento: " + source.line + "!";
        return std::nullopt;
      }
      within.push_back(j);
    } else {
      crossed.push_back(j);
    }
  }
  // With experiment L, within line B and crossed line T the result is L, B(L), T, L*T, residual:
  // five lines, the row numbers CombinedTable uses in its classic case.
  model.sources.push_back(ParseModelSource(e));
  for (const int j : within) {
    ModelSource nested = ParseModelSource(request.Source(j).line + "(" + e + ")");
    // The nested line is parsed from new text, so the options of the request's line have to be
    // copied over.
    nested.options = request.Source(j).options;
    model.sources.push_back(std::move(nested));
  }
  // The experiment against the blocks within it, when there are any.
  if (!within.empty()) model.sources[0].testedAgainst = 2;
  for (const int j : crossed) model.sources.push_back(request.Source(j));
  // A second pass, so that all the crossed lines precede all the interactions and the two groups
  // keep the same order. ChooseTreatmentErrors pairs them by that distance.
  for (const int j : crossed) {
    const ModelSource& source = request.Source(j);
    if (source.kind == SourceKind::kNested) {
      refusal = "Uma linha aninhada não se cruza com os experimentos: " + source.line +
                "; ponha-a dentro de cada experimento!";
      return std::nullopt;
    }
    model.sources.push_back(ParseModelSource(e + "*" + source.line));
  }
  model.sources.push_back(ResidualSource());
  // The assumption checks name the request's lines; on the combined model they have
  // no line to name.
  model.assumptionLines.clear();
  return model;
}

JointAnalysis AnalyseExperiments(const AnovaRequest& request, const WorkingData& data,
                                 const std::string& responseName, std::size_t responseColumn,
                                 std::uint8_t transformation, std::size_t experimentColumn,
                                 char decimalSeparator) {
  JointAnalysis joint;
  joint.experiment = request.experiment;
  joint.response = responseName;
  joint.transformation = transformation;
  const FactorCoding& coding = data.Coding(experimentColumn);
  const std::vector<std::size_t> columns = LayoutOf(request, data).columns;
  QuietPrompter quiet;
  std::vector<std::uint8_t> only(data.RecordCount(), 0);
  bool any = false;
  for (std::uint32_t level = 0; level < coding.levels.size(); ++level) {
    // Rewritten in full for each level: a 1 lets the record into this experiment's response, a 0
    // keeps it out.
    for (std::size_t r = 0; r < only.size(); ++r) only[r] = coding.codes[r] == level ? 1 : 0;
    const Response response =
        data.MakeResponse(responseColumn, transformation, columns, std::nullopt, &only);
    if (response.Count() == 0) continue;
    std::optional<AnovaTable> table = ComputeTable(request, data, response, quiet);
    if (!table) continue;
    table->response = responseName;
    // The residual is the request's last line, hence the row numbered SourceCount().
    const AnovaRow& residual = table->Row(request.SourceCount());
    // A residual without degrees of freedom or with a zero mean square stays out of the ratio,
    // where it could become the divisor, but its experiment is still listed.
    if (residual.gl >= 1 && residual.qm > 0) {
      joint.largestResidual = any ? std::max(joint.largestResidual, residual.qm) : residual.qm;
      joint.smallestResidual = any ? std::min(joint.smallestResidual, residual.qm) : residual.qm;
      // The ratio is first set at the second usable residual. Mean squares 12, 3 and 6 give 12/3 =
      // 4 at the second, and the third leaves it at 4.
      if (any) joint.ratio = joint.largestResidual / joint.smallestResidual;
      any = true;
    }
    joint.experiments.push_back({coding.levels[level].Label(decimalSeparator), std::move(*table)});
  }
  joint.heterogeneous = joint.ratio > kHeterogeneousRatio;
  return joint;
}

std::optional<AnovaTable> CombinedTable(const AnovaRequest& request, const AnovaRequest& model,
                                        const JointAnalysis& joint, const WorkingData& data,
                                        const Response& response, Prompter& prompter) {
  const bool classic =
      request.SourceCount() == 3 && request.withinExperiment == std::vector<int>{1};
  if (!classic) return ComputeTable(model, data, response, prompter);
  // Cells of (experiment, block, the crossed line's factors): a run of cells with the
  // same experiment and block is one block.
  std::vector<std::size_t> columns;
  // The order matters: column 0 is the experiment, column 1 the block and the rest the crossed
  // line's factors. The loops below address them by these positions.
  columns.push_back(static_cast<std::size_t>(data.ColumnOfName(request.experiment)));
  columns.push_back(static_cast<std::size_t>(data.ColumnOfName(request.Source(1).term.inner[0])));
  for (const auto& name : request.Source(2).term.AllNames()) {
    columns.push_back(static_cast<std::size_t>(data.ColumnOfName(name)));
  }
  const CellTable cells = data.Cells(columns, response);
  std::size_t experiments = 0;
  for (std::size_t c = 0; c < cells.CellCount(); ++c) {
    if (c == 0 || cells.LevelCode(c, 0) != cells.LevelCode(c - 1, 0)) ++experiments;
  }
  // An experiment may have values and still have yielded no table. The pooled residual would then
  // lack its share, so the general computation is used.
  if (experiments != joint.experiments.size()) return ComputeTable(model, data, response, prompter);
  // Rows 1 and 2 and the total keep their sums from this table; rows 3 to 5 are replaced below.
  std::optional<AnovaTable> table = ComputeTable(model, data, response, prompter, false);
  if (!table) return table;

  // The crossed line's level combinations, numbered.
  std::map<std::vector<std::uint32_t>, std::size_t> levelOf;
  std::vector<std::size_t> level(cells.CellCount());
  std::vector<std::uint32_t> key(columns.size() - 2);
  for (std::size_t c = 0; c < cells.CellCount(); ++c) {
    for (std::size_t f = 2; f < columns.size(); ++f) key[f - 2] = cells.LevelCode(c, f);
    // emplace keeps the number of a combination already met and otherwise gives the next one:
    // (0,1), (0,0), (0,1) become 0, 1, 0.
    level[c] = levelOf.emplace(key, levelOf.size()).first->second;
  }
  // Its sums with every block (experiment and block) absorbed.
  std::vector<std::size_t> block(cells.CellCount());
  std::size_t blocks = 0;
  for (std::size_t c = 0; c < cells.CellCount(); ++c) {
    // A change of experiment also starts a new block, since block codes repeat between
    // experiments: (0,0), (0,1), (1,1) are blocks 0, 1 and 2.
    if (c > 0 && (cells.LevelCode(c, 0) != cells.LevelCode(c - 1, 0) ||
                  cells.LevelCode(c, 1) != cells.LevelCode(c - 1, 1))) {
      ++blocks;
    }
    block[c] = blocks;
  }
  // Above the limit the crossed line is not absorbed; the partly used table is dropped and the
  // model computed in the general way.
  if (levelOf.size() > kMaxAbsorbedLevels) return ComputeTable(model, data, response, prompter);
  const SourceSums crossed = AbsorbedSums(cells, block, level, levelOf.size());

  // The pooled residual adds the squares and degrees of the separate residuals; its mean square is
  // formed from the two sums, so each experiment weighs by its degrees.
  AnovaRow residual;
  for (const ExperimentTable& e : joint.experiments) {
    const AnovaRow& r = e.table.Row(request.SourceCount());
    residual.gl += r.gl;
    residual.sq += r.sq;
  }
  AnovaTable& t = *table;
  AnovaRow& line = t.Row(3);
  line = AnovaRow{};
  line.gl = static_cast<std::int32_t>(crossed.gl);
  line.sq = crossed.sq;
  AnovaRow& interaction = t.Row(4);
  interaction = AnovaRow{};
  // The interaction is what the other rows leave of the total, so the residual and rows 1 to 3
  // must be settled first. Two experiments of 4 blocks and 5 treatments: 39 − 1 − 6 − 4 − 24 = 4
  // degrees.
  interaction.gl = t.total.gl - t.Row(1).gl - t.Row(2).gl - line.gl - residual.gl;
  interaction.sq =
      interaction.gl > 0
          ? std::max<Extended>(t.total.sq - t.Row(1).sq - t.Row(2).sq - line.sq - residual.sq, 0)
          : Extended{0};
  residual.qm = residual.gl >= 1 ? residual.sq / residual.gl : Extended{0};
  t.Row(5) = residual;
  // Mean squares are renewed in a loop of their own because a line's error may be a row further
  // down, as row 2 is for row 1. The F tests can start only when all are ready.
  for (int i = 1; i <= 4; ++i) {
    AnovaRow& row = t.Row(i);
    row.f = 0;
    row.prf = 0;
    row.fUndefined = false;
    row.qm = row.gl > 0 ? row.sq / row.gl : Extended{0};
  }
  for (int i = 1; i <= 4; ++i) CompleteFTest(t.Row(i), t.Row(model.ErrorLineOf(i)));
  t.sequentialSums = !IsBalancedLayout(cells);
  t.unequalCells = false;
  // Comparing each cell with the first is enough to find unequal record counts.
  for (std::size_t c = 1; c < cells.CellCount(); ++c) {
    if (cells.Count(c) != cells.Count(0)) t.unequalCells = true;
  }
  return table;
}

void ChooseTreatmentErrors(AnovaRequest& model, AnovaTable& table, JointAnalysis& joint) {
  // The crossed lines come after the experiment and the lines within it; each has
  // its interaction with the experiment as many lines further on.
  const int lines = model.SourceCount();
  int first = 2;
  // Skips the lines nested in the experiment, leaving first at the first crossed line.
  while (first < lines && model.Source(first).kind == SourceKind::kNested &&
         !model.Source(first).term.outer.empty() &&
         model.Source(first).term.outer.front() == model.experiment) {
    ++first;
  }
  // From first on there are the crossed lines, as many interactions and the residual, which is
  // line number lines itself. With 7 lines and first = 3 there are (7 − 3) / 2 = 2 pairs: 3 with 5
  // and 4 with 6.
  const int crossed = (lines - first) / 2;
  for (int c = 0; c < crossed; ++c) {
    const int line = first + c;
    const int interaction = first + crossed + c;
    const AnovaRow& i = table.Row(interaction);
    // The negated comparison also passes over a probability that is not a number. Lines skipped
    // here keep the error they had.
    if (i.fUndefined || i.gl < 1 || !(i.prf < kInteractionAlpha)) continue;
    // The choice is stored in the model as well as in the row's F, so that later uses of the model
    // find the same error; CombinedNote reads it from there.
    model.Source(line).testedAgainst = interaction;
    CompleteFTest(table.Row(line), i);
    joint.againstInteraction.push_back(line);
  }
}

std::string ExperimentsReport(const AnovaRequest& request, const JointAnalysis& joint, char sep) {
  std::string out = kDashes + "\r\n Análise conjunta de experimentos: " + joint.experiment +
                    "\r\n" + kDashes + "\r\n\r\n";
  for (const ExperimentTable& e : joint.experiments) {
    out += " Experimento: " + joint.experiment + " = " + e.level + "\r\n\r\n";
    out += TableReport(request, e.table, sep);
  }
  out += kDashes + "\r\nQuadrados médios do resíduo de cada experimento\r\n" + kDashes + "\r\n";
  for (const ExperimentTable& e : joint.experiments) {
    const AnovaRow& residual = e.table.Row(request.SourceCount());
    // The label is cut to 30 and then padded to 30, so a long level name cannot push the numbers
    // out of their columns.
    out += utf8::PadRight(utf8::Left(joint.experiment + " = " + e.level, 30), 30) + " " +
           FormatInteger(residual.gl, 4) + " " + FormatFixed(residual.qm, 17, 6) + "\r\n";
  }
  out += kDashes + "\r\n";
  if (joint.ratio > 0) {
    out +=
        "Razão entre o maior e o menor QM do resíduo: " + PlacesText(joint.ratio, 2, sep) + "\r\n";
  }
  if (joint.heterogeneous) {
    out +=
        "Obs. Razão acima de 7: as variâncias dos resíduos dos experimentos são muito\r\n"
        "     diferentes, e o resíduo médio da análise conjunta não as representa.\r\n"
        "     Analise juntos só os experimentos de variâncias parecidas, ou pondere\r\n"
        "     cada um pelo inverso do seu QM do resíduo.\r\n";
  }
  out += kDashes + "\r\n\r\n\r\n" + std::string(26, ' ') + "ANÁLISE CONJUNTA\r\n\r\n";
  return out;
}

std::string CombinedNote(const AnovaRequest& model, const JointAnalysis& joint) {
  std::string out;
  // Only a model with lines nested in the experiment has this set, so without blocks the sentence
  // is left out.
  if (model.SourceCount() > 2 && model.Source(1).testedAgainst > 0) {
    out += "Obs. " + model.Source(1).line + " testado contra " +
           model.Source(model.Source(1).testedAgainst).line + ".\r\n";
  }
  for (const int line : joint.againstInteraction) {
    out += "Obs. " + model.Source(line).line + " testado contra " +
           model.Source(model.Source(line).testedAgainst).line +
           " (interação significativa a 5%),\r\n     também nos testes de médias.\r\n";
  }
  // Written only when no line at all changed its error; with some changed, the lines still tested
  // against the residual are not mentioned.
  if (joint.againstInteraction.empty()) {
    out += "Obs. Sem interação significativa com " + model.experiment +
           " (5%): os tratamentos são testados\r\n     contra o resíduo médio.\r\n";
  }
  return out.empty() ? out : out + kDashes + "\r\n\r\n";
}

}  // namespace ondrel::anova
