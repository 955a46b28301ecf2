/*
 * Runs the contrasts of one source in a loop: get a list of coefficients, check it, compute the
 * statistics, append the block and, when asked for, keep a record. The summary lines gather along
 * the way, because the table that holds them comes after the last block. Coefficients, means and
 * labels are tied together by position alone, so level order must hold throughout.
 */
#include "comparisons/contrasts.h"

#include "comparisons/contrast_entries.h"
#include "comparisons/contrast_input.h"
#include "comparisons/contrast_math.h"
#include "comparisons/contrast_report.h"
#include "comparisons/means_report.h"

namespace ondrel::comparisons {

void RunContrasts(SlotContext& context) {
  const std::size_t levels = context.LevelCount();
  ContrastRequest request;
  request.sourceName = context.sourceLine.empty() ? context.factorName : context.sourceLine;
  request.thirdLabel = context.inSplit ? "codificação " + std::to_string(context.splitCode)
                                       : "Variável " + context.responseName;
  request.line = context.j;
  request.slot = context.k;
  std::vector<Extended> means;
  for (const auto& level : context.levels) {
    request.levelLabels.push_back(ContrastLevelLabel(level.value));
    means.push_back(level.mean);
  }

  int number = 0;
  std::string summary;
  // attempt counts every list asked for, rejected ones included, and selects the next list given
  // ahead; number counts only accepted contrasts, so the report's numbering has no gaps.
  for (int attempt = 0;; ++attempt) {
    request.attempt = attempt;
    const ContrastAnswer answer = context.option.contrasts
                                      ? GivenContrast(*context.option.contrasts, attempt)
                                      : AskContrast(context.prompter, request);
    // Finishing with a non-empty list does not stop here: that last contrast is still processed,
    // and the loop ends after it.
    if (answer.entries.empty() && answer.finish) break;
    // The filter caps the list at the level count, which keeps the reads of means, labels and
    // levels by coefficient index in range.
    const auto entries = CoefficientList(answer.entries, levels);
    const ContrastCheck check = CheckContrast(entries);
    if (!check.ok) {
      // A list the dialog would have kept for correction: the script's next list
      // stands for the corrected one.
      for (const auto& m : check.messages) context.prompter.Warning(m);
      // Shown even when the check gave no message of its own, as for a list with a single
      // coefficient.
      context.prompter.Warning(answer.finish ? kContrastFinishErrorMessage
                                             : kContrastErrorsMessage);
      // Leaves only the loop, so contrasts accepted earlier still get their table.
      if (answer.finish) break;
      continue;
    }

    ContrastInputs in;
    in.coefficients = check.coefficients;
    in.means = means;
    in.qme = context.Qme();
    in.rh = context.rh;
    in.nu = context.Nu();
    in.slotAlpha = context.alpha;
    in.fUpperTail = context.inSplit ? &comparisons_copy::FUpperTail : &FUpperTail;
    // With means 10, 12 and 17 and coefficients 1, 1 and -2, the positive half gives 22/2 = 11 and
    // the negative half -34/2 = -17, an estimate of -6.
    const ContrastResult result = ComputeContrast(in);

    ++number;
    ContrastBlockInput block;
    block.factorName = context.factorName;
    block.rh = context.rh;
    block.qme = context.Qme();
    block.errorLine = ErrorUsedLine(context.errorName, context.errorTerm, context.decimalSeparator);
    block.number = number;
    block.levelLabels.assign(
        request.levelLabels.begin(),
        request.levelLabels.begin() + static_cast<std::ptrdiff_t>(check.coefficients.size()));
    block.coefficients = check.coefficients;
    block.result = result;
    block.inSplit = context.inSplit;
    block.decimalSeparator = context.decimalSeparator;
    context.report.Append(ContrastBlock(block));
    if (context.contrasts != nullptr) {
      anova::ContrastEstimate e;
      StampPlace(context, e);
      e.number = number;
      for (std::size_t i = 0; i < check.coefficients.size(); ++i) {
        // The record takes the level's own label, not the dialog's text, in which a number is
        // rounded to an integer and padded.
        e.labels.push_back(context.levels[i].value.Label(context.decimalSeparator));
      }
      e.coefficients = check.coefficients;
      e.estimate = result.estimate;
      e.standardError = result.standardError;
      e.t = result.t;
      e.probT = result.probT;
      e.sumOfSquares = result.sumOfSquares;
      e.probF = result.probF;
      e.probScheffe = result.probScheffe;
      e.alpha = result.alpha;
      context.contrasts->push_back(std::move(e));
    }
    summary += ContrastSummaryLine(number, result);
    if (answer.finish) break;
  }
  // Without an accepted contrast there would be no rows, so the table is left out.
  if (number > 0) context.report.Append(ContrastTable(summary, context.errorTerm));
}

}  // namespace ondrel::comparisons
