/*
 * Turns a post-analysis request into the slot context of its first factor column, then runs the
 * slot on it. The context points at the comparisons, contrasts and regressions held by the
 * request, so the request must outlive it. The flow is two-way: a level returned by the slot is
 * written back to the request.
 */
#include "comparisons/source_driver.h"

#include "comparisons/adjusted_comparison.h"
#include "comparisons/level_means.h"
#include "comparisons/mean_tests.h"
#include "core/errors.h"

namespace ondrel::comparisons {
SlotContext MakeFactorSlotContext(anova::PostAnalysisRequest& request) {
  const std::vector<std::string> names = request.Source().term.AllNames();
  // The emptiness tests come first, because names[0] and factorColumns[0] are read without a check
  // of their own.
  if (names.empty() || request.factorColumns.empty() ||
      request.factorColumns[0] >= request.data.FieldCount()) {
    throw RuntimeFault("fonte de variação sem coluna");
  }
  const std::size_t column = request.factorColumns[0];
  SlotContext ctx{.option = request.option,
                  .j = request.j,
                  .k = request.k,
                  .code = request.Code(),
                  .sourceLine = request.Source().line,
                  .kRatio = request.model.kRatio,
                  .letters = request.model.letters,
                  .factorName = names[0],
                  .factorIsText = request.data.IsTextField(column),
                  .responseName = request.responseName,
                  .levels = {},
                  .rh = 0,
                  .errorTerm = request.errorTerm,
                  .errorName = request.errorName,
                  .sourceF = request.table.Row(request.j).f,
                  .alpha = request.option.alpha,
                  .report = request.report,
                  .prompter = request.prompter,
                  .decimalSeparator = request.decimalSeparator,
                  .inSplit = false,
                  .splitCode = 0,
                  .comparisons = &request.comparisons,
                  .contrasts = &request.contrasts,
                  .regressions = &request.regressions};
  const anova::CellTable cells = request.data.Cells({column}, request.response);
  ctx.levels = LevelsOfCells(cells, 0, cells.CellCount(), 0, request.data.Coding(column));
  ctx.rh = HarmonicMeanOfCounts(ctx.levels);
  // Without a least-squares fit, ctx.adjusted keeps its default.
  if (request.leastSquares != nullptr) {
    const std::size_t position = request.leastSquares->PositionOf(column);
    std::vector<std::vector<std::pair<std::size_t, std::uint32_t>>> codes;
    // One entry per cell, in cell order. Each names the factor by its position in the fit, not by
    // its data column.
    for (std::size_t c = 0; c < cells.CellCount(); ++c) {
      codes.push_back({{position, cells.LevelCode(c, 0)}});
    }
    ctx.adjusted = AdjustedMeansOf(*request.leastSquares, codes);
  }
  return ctx;
}

void RunFactorSlot(anova::PostAnalysisRequest& request) {
  SlotContext ctx = MakeFactorSlotContext(request);
  // An empty result leaves the request's level alone; a value replaces it, and the next context
  // built from this request starts from that alpha.
  if (const auto carried = RunSlot(ctx)) request.option.alpha = *carried;
}

}  // namespace ondrel::comparisons
