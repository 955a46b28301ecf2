/*
 * Recognises an incomplete block layout from the model and the data, fits it with recovery of
 * interblock information and words the outcome. LatticeLinesOf finds which line is which and
 * returns nothing for other models; FitLattice needs those line numbers and the residual row of
 * the fit that includes the blocks. It first estimates the block variance from a fit without
 * blocks, then builds the final model, whose means and covariances give the effective error.
 * LatticeNote reads the stored figures and computes nothing anew.
 */
#include "anova/lattice_analysis.h"

#include <algorithm>
#include <map>
#include <set>

#include "anova/model_fit.h"
#include "core/number_format.h"

namespace ondrel::anova {

std::optional<LatticeLines> LatticeLinesOf(const AnovaRequest& request, const WorkingData& data,
                                           const Response& response) {
  // Three lines and the residual as the only error; an error line of the model's own rules the
  // layout out.
  if (request.SourceCount() != 4 || request.ErrorCount() != 1) return std::nullopt;
  LatticeLines lines;
  for (int j = 1; j <= 3; ++j) {
    const ModelSource& s = request.Source(j);
    // If two lines were nested, the later one would be kept here and the other refused in the next
    // loop as not a plain factor.
    if (s.kind == SourceKind::kNested && s.term.inner.size() == 1 && s.term.outer.size() == 1) {
      lines.blocks = j;
    }
  }
  if (lines.blocks == 0) return std::nullopt;
  const std::string& replicate = request.Source(lines.blocks).term.outer[0];
  const std::string& block = request.Source(lines.blocks).term.inner[0];
  for (int j = 1; j <= 3; ++j) {
    const ModelSource& s = request.Source(j);
    if (j == lines.blocks) continue;
    if (s.kind != SourceKind::kFactor) return std::nullopt;
    // The nested line's outer factor must also stand as a line of its own. A line of the block
    // factor alone fills neither place, which leaves treatments at 0 and ends in nullopt.
    if (s.term.inner[0] == replicate) {
      lines.replicates = j;
    } else if (s.term.inner[0] != block) {
      lines.treatments = j;
    }
  }
  if (lines.replicates == 0 || lines.treatments == 0) return std::nullopt;
  // Incomplete: some block lacks some treatment.
  const auto column = [&](const std::string& name) {
    return static_cast<std::size_t>(data.ColumnOfName(name));
  };
  const std::string& treatment = request.Source(lines.treatments).term.inner[0];
  const CellTable cells =
      data.Cells({column(replicate), column(block), column(treatment)}, response);
  std::set<std::uint32_t> all;
  for (std::size_t c = 0; c < cells.CellCount(); ++c) all.insert(cells.LevelCode(c, 2));
  // Cells of one block lie next to each other and differ only in treatment, so the length of a run
  // is the number of treatments in the block. With 9 treatments, a run of 3 settles the matter at
  // once; if every run reaches 9 the blocks are complete.
  for (std::size_t first = 0; first < cells.CellCount();) {
    std::size_t last = first + 1;
    while (last < cells.CellCount() && cells.LevelCode(last, 0) == cells.LevelCode(first, 0) &&
           cells.LevelCode(last, 1) == cells.LevelCode(first, 1)) {
      ++last;
    }
    if (last - first < all.size()) return lines;
    first = last;
  }
  return std::nullopt;
}

LatticeFit FitLattice(const AnovaRequest& request, const WorkingData& data,
                      const Response& response, const AnovaRow& residual,
                      const LatticeLines& lines) {
  LatticeFit out;
  LatticeAnalysis& a = out.analysis;
  a.treatments = request.Source(lines.treatments).line;
  a.intraBlockError = residual;
  auto fit = std::make_unique<LeastSquaresFit>();
  fit->layout = LayoutOf(request, data);
  fit->cells = data.Cells(fit->layout.columns, response);
  // Lines count from 1 and the layout's terms from 0. A term lists positions among the cells'
  // columns.
  const auto term = [&](int line) { return fit->layout.terms[static_cast<std::size_t>(line - 1)]; };
  const std::vector<std::vector<std::size_t>> fixed = {term(lines.replicates),
                                                       term(lines.treatments)};
  // The blocks come last, at index 2, which is how RandomLine names them below.
  const std::vector<std::vector<std::size_t>> all = {term(lines.replicates), term(lines.treatments),
                                                     term(lines.blocks)};
  // Counted on the larger of the two models and before any fit, so that neither goes over the
  // limit.
  const std::size_t parameters = ParameterCountOf(fit->cells, all, false);
  if (parameters > kMaxModelParameters) {
    // The sweeps cost the cube of the parameters: the observed means are compared.
    a.unavailable = "sem cálculo (o modelo tem " + std::to_string(parameters) +
                    " parâmetros, acima do limite de " + std::to_string(kMaxModelParameters) + ")";
    fit->unavailable = a.unavailable;
    out.fit = std::move(fit);
    return out;
  }
  const std::vector<std::uint32_t> cellOf =
      CellOfRecords(data, fit->layout.columns, response, fit->cells);
  const CellSums sums = SumCells(data, response, fit->cells, cellOf, std::nullopt);
  // The blocks adjusted for the replicates and treatments: what they take from the
  // residual of the fit without them (the table's residual is the fit with them).
  const LeastSquaresModel withoutBlocks(fit->cells, fixed, sums);
  SourceSums b;
  // The rank the blocks add to the model. For 9 treatments in blocks of 3, replicated twice, 18
  // records less rank 10 less 4 residual degrees leaves 4.
  b.gl = static_cast<long long>(response.Count()) - static_cast<long long>(withoutBlocks.Rank()) -
         residual.gl;
  // Rounding can bring the difference slightly below zero, which would make a negative mean
  // square.
  b.sq =
      b.gl > 0 ? std::max<Extended>(withoutBlocks.ResidualSquares() - residual.sq, 0) : Extended{0};
  a.blocksAdjusted.gl = static_cast<std::int32_t>(b.gl);
  a.blocksAdjusted.sq = b.sq;
  a.blocksAdjusted.qm = b.gl > 0 ? b.sq / static_cast<Extended>(b.gl) : Extended{0};
  a.replicates = static_cast<Extended>(fit->cells.Collapse(term(lines.replicates)).CellCount());

  // E[SS_b] = df_b σ² + σ²_b Σ_blocks zᵀ M z, M the residual projector of the
  // replicates and treatments: zᵀ M z = N_b − x_bᵀ G x_b, x_b = Xᵀ z.
  std::map<std::vector<std::uint32_t>, std::vector<std::size_t>> blocks;
  const std::vector<std::size_t>& blockTerm = term(lines.blocks);
  for (std::size_t c = 0; c < fit->cells.CellCount(); ++c) {
    std::vector<std::uint32_t> key;
    for (const std::size_t p : blockTerm) key.push_back(fit->cells.LevelCode(c, p));
    // Keyed by all the columns of the block term, so equal block codes in different replicates
    // stay apart.
    blocks[key].push_back(c);
  }
  Extended trace = 0;
  for (const auto& [key, members] : blocks) {
    const std::vector<Extended> x = withoutBlocks.CountsOfCells(members);
    // x[0] is the block's record count N_b. In the layout of 9 treatments above, each block gives
    // 3 − 2 = 1 and the six blocks 6; over 4 degrees the coefficient is 1.5.
    trace += x[0] - withoutBlocks.VarianceFactor(x, x);
  }
  const Extended ee = residual.qm;
  const Extended eb = a.blocksAdjusted.qm;
  a.coefficient = b.gl > 0 ? trace / static_cast<Extended>(b.gl) : Extended{0};
  // Information is recovered only when the blocks vary more than the error. With Eb 25, Ee 10 and
  // coefficient 1.5 the block variance is 10 and the weight, its ratio to Ee, is 1.
  if (a.coefficient > 0 && eb > ee && ee > 0) {
    a.blockVariance = (eb - ee) / a.coefficient;
    a.weight = a.blockVariance / ee;
  }
  if (a.weight > 0) {
    // The blocks enter as a random line with this weight. Without a positive weight the other
    // branch drops them from the model, so the means are adjusted for replicates only.
    fit->model = std::make_unique<LeastSquaresModel>(fit->cells, all, sums,
                                                     LeastSquaresModel::RandomLine{2, a.weight});
    fit->title = "Médias ajustadas para os blocos (com recuperação da informação entre blocos)";
  } else {
    fit->model = std::make_unique<LeastSquaresModel>(fit->cells, fixed, sums);
    fit->title = "Médias ajustadas para as repetições (sem informação a recuperar dos blocos)";
  }

  // The effective error from the mean variance of a difference of adjusted means.
  const std::size_t position = term(lines.treatments)[0];
  const CellTable levels = fit->cells.Collapse({position});
  std::vector<std::vector<std::pair<std::size_t, std::uint32_t>>> codes;
  for (std::size_t c = 0; c < levels.CellCount(); ++c) {
    codes.push_back({{position, levels.LevelCode(c, 0)}});
  }
  const LeastSquaresModel::Means m = fit->model->MeansOf(codes);
  // At least two treatments are needed, or there would be no pair to divide by.
  if (m.estimable && codes.size() >= 2) {
    const std::size_t k = codes.size();
    Extended sum = 0;
    for (std::size_t i = 0; i < k; ++i) {
      for (std::size_t j = i + 1; j < k; ++j) {
        // The variance of the difference of means i and j, in units of the error variance; the
        // matrix is stored flat, row after row.
        sum += m.covariance[i * k + i] + m.covariance[j * k + j] - 2 * m.covariance[i * k + j];
      }
    }
    const Extended pairs = static_cast<Extended>(k * (k - 1) / 2);
    // In complete blocks a difference has variance 2σ²/r, so multiplying by r/2 turns the mean
    // variance back into an error per record. Ee 10, a mean factor of 1.2 and 2 replicates give
    // 12.
    a.effectiveError = ee * sum / pairs * a.replicates / 2;
    // The error mean square had the blocks been ignored. With Eb 25 and Ee 10 on 4 degrees each it
    // is 140/8 = 17.5, and against an effective error of 12 the efficiency is 145.8 %.
    const Extended pooled = (a.blocksAdjusted.sq + residual.sq) /
                            static_cast<Extended>(a.blocksAdjusted.gl + residual.gl);
    if (a.effectiveError > 0) a.relativeEfficiency = 100 * pooled / a.effectiveError;
  }
  out.fit = std::move(fit);
  return out;
}

std::string LatticeNote(const LatticeAnalysis& a, char sep) {
  // FitLattice returned before estimating anything in this case, so no figure is printed.
  if (!a.unavailable.empty()) {
    return "Blocos incompletos (látice): médias ajustadas para os blocos " + a.unavailable +
           ";\r\nos testes comparam as médias observadas.\r\n";
  }
  const auto g = [sep](Extended v) { return PlacesText(v, 6, sep); };
  std::string out =
      "Blocos incompletos (látice): médias de " + a.treatments + " ajustadas para os blocos.\r\n";
  out += "QM de blocos ajustados (Eb): " + g(a.blocksAdjusted.qm) +
         "  GL: " + std::to_string(a.blocksAdjusted.gl) + "\r\n";
  out += "QM do erro intrablocos (Ee): " + g(a.intraBlockError.qm) +
         "  GL: " + std::to_string(a.intraBlockError.gl) + "\r\n";
  // The same test by which FitLattice chose its model, so the text matches the means that are
  // compared.
  if (a.weight > 0) {
    out += "Variância dos blocos: " + g(a.blockVariance) +
           "  (recuperada a informação entre blocos)\r\n";
  } else {
    out += "Eb <= Ee: nada a recuperar dos blocos; as repetições são os blocos.\r\n";
  }
  if (a.effectiveError > 0) {
    out += "Erro efetivo: " + g(a.effectiveError) +
           "  Eficiência em relação aos blocos completos: " +
           PlacesText(a.relativeEfficiency, 1, sep) + "%\r\n";
  }
  return out;
}

}  // namespace ondrel::anova
