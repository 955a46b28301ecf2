#include "comparisons/source_driver.h"

#include "comparisons/level_means.h"
#include "comparisons/mean_tests.h"
#include "core/errors.h"

namespace ondrel::comparisons {
std::string ResponseName(const anova::PostAnalysisRequest& request) {
  const auto& names = request.store.LB_VToA;
  return request.v >= 1 && static_cast<std::size_t>(request.v) <= names.size()
             ? request.store.Response(request.v)
             : std::string();
}

SlotContext MakeFactorSlotContext(anova::PostAnalysisRequest& request) {
  if (request.factorNames.empty() || request.factorColumns.empty() ||
      request.factorColumns[0] >= request.data.FieldCount()) {
    throw RuntimeFault("fonte de variação sem coluna");
  }
  const std::size_t column = request.factorColumns[0];
  const auto j = static_cast<std::size_t>(request.j);
  const auto k = static_cast<std::size_t>(request.k);
  SlotContext ctx{.store = request.store,
                  .j = request.j,
                  .k = request.k,
                  .code = request.code,
                  .factorName = request.factorNames[0],
                  .factorIsText = request.data.IsTextField(column),
                  .responseName = ResponseName(request),
                  .levels = {},
                  .rh = 0,
                  .errorTerm = request.errorTerm,
                  .sourceF = request.store.Tabela_ANAVA[j].f,
                  .alpha = request.store.Op_Alpha[j][k],
                  .report = request.report,
                  .prompter = request.prompter,
                  .decimalSeparator = request.decimalSeparator,
                  .inSplit = false,
                  .splitCode = 0};
  const anova::CellTable cells = request.data.Cells({column}, request.response);
  ctx.levels = LevelsOfCells(cells, 0, cells.CellCount(), 0, request.data.Coding(column));
  ctx.rh = HarmonicMeanOfCounts(ctx.levels);
  return ctx;
}

void RunFactorSlot(anova::PostAnalysisRequest& request) {
  SlotContext ctx = MakeFactorSlotContext(request);
  RunSlot(ctx);
}

}  // namespace ondrel::comparisons
