/*
 * Carries out Dunnett's test and writes its report. ControlLevel turns the typed text into a
 * position among the levels, which CompareWithControl and ControlComparisonBlock take as valid
 * without checking it; when there is none, MissingControlBlock provides the text instead. The
 * result vectors run parallel to the levels, the control included, so one index serves them all.
 */
#include "comparisons/control_comparison.h"

#include <algorithm>
#include <cmath>

#include "anova/anova_request.h"
#include "anova/working_data.h"
#include "comparisons/means_report.h"
#include "core/errors.h"
#include "core/number_format.h"
#include "core/number_text.h"
#include "core/utf8.h"
#include "numerics/dunnett.h"

namespace ondrel::comparisons {
namespace {

const std::string kD = std::string(80, '-') + "\r\n";
constexpr std::size_t kLabelWidth = 30;

}  // namespace

std::optional<std::size_t> ControlLevel(const std::vector<SlotLevel>& levels,
                                        const std::string& typed) {
  if (levels.empty()) return std::nullopt;
  if (typed.empty()) return 0;
  // Parsed once for the numeric levels; a text that is no number can match none of them, though it
  // may still match a text level.
  const std::optional<Extended> number = ParseTypedNumber(typed);
  // Cut to kTextCut before comparing, so characters beyond that length do not affect the match.
  const std::string cut = utf8::Left(typed, anova::kTextCut);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const anova::LevelValue& v = levels[i].value;
    if (v.isText ? v.text == cut : (number && *number == v.number)) return i;
  }
  return std::nullopt;
}

ControlComparison CompareWithControl(const std::vector<SlotLevel>& levels, std::size_t control,
                                     int nu, Extended qme, Extended alpha,
                                     StudentizedRangeCache* cache) {
  // Written as a negation so that a NaN is refused too; an error mean square of 0 passes and makes
  // each critical difference 0.
  if (!(qme >= 0)) throw FloatingPointFault("raiz quadrada de um quadrado médio do erro negativo");
  ControlComparison out;
  out.control = control;
  const Extended nc = static_cast<Extended>(levels[control].count);
  std::vector<Extended> counts;
  // One count for each comparison, so the control is left out. Counts must be above zero, since
  // the standard errors divide by them.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i != control) counts.push_back(static_cast<Extended>(levels[i].count));
  }
  // The correlations depend only on the counts: sorted, equal designs share a key.
  std::vector<Extended> lambdas = DunnettLambdas(counts, nc);
  std::sort(lambdas.begin(), lambdas.end());
  // The cache is given alpha, while the quantile function takes the cumulative probability 1 -
  // alpha; passing the same value to both would change the test.
  out.d = cache ? cache->Dunnett(lambdas, nu, alpha)
                : DunnettQuantile(lambdas, static_cast<Extended>(nu), 1 - alpha);
  // The control keeps these starting values: the loop skips it before a critical difference is
  // computed, so it is never marked as different.
  out.dms.assign(levels.size(), 0);
  out.difference.assign(levels.size(), 0);
  out.differs.assign(levels.size(), false);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    out.difference[i] = levels[i].mean - levels[control].mean;
    if (i == control) continue;
    const Extended ni = static_cast<Extended>(levels[i].count);
    // With qme 8 and four repetitions on both sides the standard error is √(8·(1/4 + 1/4)) = 2; a
    // d of 2.5 then gives 5, so a difference of -5.5 differs and one of 5 does not.
    out.dms[i] = out.d * std::sqrt(qme * (1 / ni + 1 / nc));
    out.differs[i] = std::fabs(out.difference[i]) > out.dms[i];
  }
  return out;
}

std::string ControlComparisonBlock(const std::string& factorName,
                                   const std::vector<SlotLevel>& levels, const ControlComparison& c,
                                   Extended alpha, const std::string& errorLine, char sep) {
  std::string out = kD;
  out += TestTitle(anova::kDunnett) + factorName + "\r\n";
  out += kD + "\r\n\r\n";
  out += "Controle: " + levels[c.control].value.Label(sep) + "\r\n";
  // d is found to about 1e-11: four places, as a table of Dunnett's values prints.
  out += "Valor crítico (d): " + PlacesText(c.d, 4, sep) +
         "  NMS: " + GeneralNumberText(alpha, sep) + "\r\n";
  out += errorLine;
  out += kD + "\r\n\r\n";
  out +=
      "Tratamentos                             Médias        Diferença              DMS  "
      "Resultado\r\n";
  out += kD;
  // The control's row ends after its mean with the word "controle", as it has no difference,
  // critical difference or verdict to show.
  auto row = [&](std::size_t i) {
    out += utf8::Fit(levels[i].value.Label(sep), kLabelWidth) + " " +
           FormatFixed(levels[i].mean, 16, 6);
    if (i == c.control) {
      out += "                                    controle\r\n";
      return;
    }
    out += " " + FormatFixed(c.difference[i], 16, 6) + " " + FormatFixed(c.dms[i], 16, 6) + "  " +
           (c.differs[i] ? "*" : "ns") + "\r\n";
  };
  row(c.control);
  // The control was printed above, so it is skipped here to appear once.
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (i != c.control) row(i);
  }
  out += kD;
  out += "* difere do controle; ns: não difere (teste bilateral, NMS acima).\r\n";
  out += kD + "\r\n\r\n";
  return out;
}

// In a split the title omits the factor, but the line below it still names it. The typed text is
// quoted whole, without the cut used in matching.
std::string MissingControlBlock(const std::string& factorName, bool inSplit,
                                const std::string& typed) {
  std::string out = kD;
  out += "Teste de Dunnett" + (inSplit ? std::string() : " para a FV " + factorName) +
         ": não realizado.\r\n";
  out += "O nível controle \"" + typed + "\" não está entre os níveis de " + factorName + ".\r\n";
  out += kD + "\r\n\r\n";
  return out;
}

}  // namespace ondrel::comparisons
