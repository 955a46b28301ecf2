/*
 * Compares a factor's least-squares adjusted means, giving each pair its own minimum difference.
 * AdjustedMeansOf takes the means and their covariance from the fitted model, or the reason there
 * are none; RunAdjustedComparison expects them in the context, in the order of its levels. It gets
 * one critical multiplier, scales it by the standard error of each difference, groups the sorted
 * means, and appends the text to the report and, where wanted, a typed record to the results. The
 * last two functions word the cases where adjusted means are not compared.
 */
#include "comparisons/adjusted_comparison.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "comparisons/critical_difference.h"
#include "comparisons/mean_letters.h"
#include "comparisons/means_report.h"
#include "comparisons/significance_level.h"
#include "core/errors.h"
#include "core/number_format.h"
#include "core/pairwise_groups.h"
#include "core/utf8.h"

namespace ondrel::comparisons {
namespace {

const std::string kD = std::string(80, '-') + "\r\n";

// The value printed beside "q" is the studentized range itself, which is why RunAdjustedComparison
// multiplies by √2 for Tukey alone.
std::string CriticalValueName(std::uint8_t code) {
  switch (code) {
    case anova::kTukey:
      return "q";
    case anova::kScheffe:
      return "S";
    default:
      return "t";
  }
}

// The rows of the adjusted means in the order given, with the groups' labels: a
// column per group ("a1", "a2"...) or the letters of a publication.
std::string AdjustedMeansRows(const SlotContext& ctx, const std::vector<std::size_t>& order,
                              const std::vector<Extended>& standardErrors,
                              const std::vector<std::vector<std::size_t>>& sortedGroups,
                              Extended alpha) {
  // Two kinds of index meet here: the groups hold positions in the sorted order, while means,
  // standard errors and ctx.levels go by level. order[p] leads from the first to the second.
  const std::vector<Extended>& means = ctx.adjusted->means;
  const bool lettered = ctx.letters != anova::LetterStyle::kNumbered;
  std::string out = utf8::PadRight("Tratamentos", kMeanLabelWidth) + " " +
                    utf8::PadLeft("Média ajustada", 14) + " " + utf8::PadLeft("Erro padrão", 12) +
                    " " + utf8::PadLeft("Média observada", 15) + " " + utf8::PadLeft("n", 5) +
                    "  Grupos\r\n";
  out += kD;
  std::vector<std::string> labels;
  if (lettered) {
    labels = LettersOfSets(sortedGroups, order.size(), ctx.letters);
  } else {
    labels.assign(order.size(), std::string());
    for (std::size_t p = 0; p < order.size(); ++p) {
      for (std::size_t g = 0; g < sortedGroups.size(); ++g) {
        const auto& members = sortedGroups[g];
        // The binary search relies on the positions within a group being in ascending order.
        const bool in = std::binary_search(members.begin(), members.end(), p);
        // Three spaces match the width of "a1 ", which keeps the columns of single-digit groups
        // aligned.
        labels[p] += in ? "a" + std::to_string(g + 1) + " " : std::string(3, ' ');
      }
    }
  }
  for (std::size_t p = 0; p < order.size(); ++p) {
    const std::size_t level = order[p];
    out += utf8::Fit(ctx.levels[level].value.Label(ctx.decimalSeparator), kMeanLabelWidth) + " " +
           FormatFixed(means[level], 14, 6) + " " + FormatFixed(standardErrors[level], 12, 6) +
           " " + FormatFixed(ctx.levels[level].mean, 15, 6) + " " +
           FormatInteger(static_cast<long long>(ctx.levels[level].count), 5) + "  " + labels[p] +
           "\r\n";
  }
  out += kD;
  if (lettered) out += LettersFootnote(ctx.code, alpha, ctx.decimalSeparator) + "\r\n" + kD;
  return out + "\r\n";
}

}  // namespace

// The notes at the end of the file name these same four tests in their text, so a change here has
// to be made there too.
bool ComparesAdjustedMeans(std::uint8_t code) {
  return code == anova::kTukey || code == anova::kBonferroni || code == anova::kLsd ||
         code == anova::kScheffe;
}

// On either early return the means and covariance stay empty while the covariate and title are
// already set; a caller must look at the reason before using the means.
AdjustedMeans AdjustedMeansOf(
    const anova::LeastSquaresFit& fit,
    const std::vector<std::vector<std::pair<std::size_t, std::uint32_t>>>& levels) {
  AdjustedMeans out;
  out.covariate = fit.covariate;
  out.title = fit.title;
  if (!fit.model) {
    out.unavailable = fit.unavailable;
    return out;
  }
  anova::LeastSquaresModel::Means m = fit.model->MeansOf(levels);
  if (!m.estimable) {
    out.unavailable = "não estimáveis (há combinações de níveis do modelo sem observações)";
    return out;
  }
  out.means = std::move(m.means);
  out.covariance = std::move(m.covariance);
  return out;
}

// Needs ctx.adjusted set, with k means and a k by k covariance stored row by row: i * k + i is a
// variance, i * k + j a covariance. These are unscaled, so the error mean square multiplies them
// below.
ComparisonOutcome RunAdjustedComparison(SlotContext& ctx, StudentizedRangeCache* cache) {
  const AdjustedMeans& adjusted = *ctx.adjusted;
  const std::size_t k = ctx.LevelCount();
  const Extended qme = ctx.Qme();
  // Without this stop the clamps below would turn a negative error into zero standard errors, and
  // any two unequal means would pass as different.
  if (qme < 0) throw FloatingPointFault("quadrado médio do erro negativo");
  ComparisonOutcome out;
  out.alpha = EffectiveAlpha(ctx.code, ctx.alpha);
  // The critical value times the standard error of a difference is the pair's
  // minimum difference: with a unit error and two replicates the usual formulas
  // give the critical value alone (q/√2 for Tukey's range).
  CriticalDifferenceInput in;
  in.code = ctx.code;
  in.k = k;
  in.nu = ctx.Nu();
  in.qme = 1;
  in.rh = 2;
  in.alpha = out.alpha;
  in.sourceF = ctx.sourceF;
  in.kRatio = ctx.kRatio;
  const Extended multiplier = ComputeCriticalDifference(in, cache).dms;
  // Undoes the √2 for printing only: a range of q = 3.5 gives a multiplier of about 2.475, and
  // 2.475 × √2 is 3.5 again. The pairs keep using the multiplier.
  const Extended critical =
      ctx.code == anova::kTukey ? multiplier * std::sqrt(Extended{2}) : multiplier;

  out.order.resize(k);
  std::iota(out.order.begin(), out.order.end(), std::size_t{0});
  // Sorts level indexes by ascending mean, ties keeping the order of the levels: means 12, 9, 12
  // give the order 1, 0, 2.
  std::stable_sort(out.order.begin(), out.order.end(), [&](std::size_t a, std::size_t b) {
    return adjusted.means[a] < adjusted.means[b];
  });
  std::vector<Extended> standardErrors(k);
  for (std::size_t i = 0; i < k; ++i) {
    // Rounding can leave a variance that should be zero slightly negative; the clamp avoids a NaN
    // from the square root.
    standardErrors[i] = std::sqrt(std::max<Extended>(qme * adjusted.covariance[i * k + i], 0));
  }
  // The pair's minimum difference: the critical value times the standard error of
  // its difference.
  const auto pairDms = [&](std::size_t i, std::size_t j) {
    // Variance of a difference: with variances 0.25 and 0.25 and covariance 0.05, v is 0.40. An
    // error mean square of 10 makes the standard error 2, and a multiplier of 2.1 a minimum
    // difference of 4.2.
    const Extended v = adjusted.covariance[i * k + i] + adjusted.covariance[j * k + j] -
                       2 * adjusted.covariance[i * k + j];
    return multiplier * std::sqrt(std::max<Extended>(qme * v, 0));
  };
  Extended lowest = 0, highest = 0;
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = i + 1; j < k; ++j) {
      const Extended dms = pairDms(i, j);
      // The first pair seeds the minimum, since the initial 0 would otherwise win. With fewer than
      // two levels both bounds stay 0 and the range is left out of the text.
      lowest = i == 0 && j == 1 ? dms : std::min(lowest, dms);
      highest = std::max(highest, dms);
    }
  }
  const bool any = k >= 2;
  // A difference equal to the minimum is not significant, as in every other test.
  const std::vector<std::vector<std::size_t>> sortedGroups = *GroupsOfLevels(
      out.order,
      [&](std::size_t i, std::size_t j) {
        // Here i and j are levels, as the covariance needs, though the resulting groups hold
        // sorted positions.
        return std::fabs(adjusted.means[i] - adjusted.means[j]) > pairDms(i, j);
      },
      std::numeric_limits<std::size_t>::max());
  const char sep = ctx.decimalSeparator;

  std::string text = kD;
  if (!(ctx.inSplit && ctx.code == anova::kWallerDuncan))
    text += TestTitle(ctx.code) + ctx.factorName;
  text += "\r\n" + kD + "\r\n";
  text += adjusted.title + ",\r\ncada par com o erro padrão da sua diferença" +
          (ctx.code == anova::kTukey ? " (Tukey-Kramer)" : "") + "\r\n";
  text += "Valor crítico (" + CriticalValueName(ctx.code) + "): " + PlacesText(critical, 4, sep) +
          "  NMS: " + GeneralNumberText(out.alpha, sep) + "\r\n";
  if (any) {
    text += "DMS: de " + MeanDecimalsText(lowest, sep) + " a " + MeanDecimalsText(highest, sep) +
            ", conforme o par\r\n";
  }
  text += ErrorUsedLine(ctx.errorName, ctx.errorTerm, sep);
  text += kD + "\r\n";
  text += AdjustedMeansRows(ctx, out.order, standardErrors, sortedGroups, out.alpha);
  ctx.report.Append(text);

  // A null pointer means no typed record is collected. In the record, labels, counts and means
  // stay in level order, and r.order carries the sorting.
  if (ctx.comparisons != nullptr) {
    anova::LevelMeans r;
    StampPlace(ctx, r);
    for (const auto& level : ctx.levels) {
      r.labels.push_back(level.value.Label(sep));
      r.counts.push_back(level.count);
      r.observedMeans.push_back(level.mean);
    }
    r.means = adjusted.means;
    r.standardErrors = standardErrors;
    r.adjusted = true;
    r.test = ctx.code;
    r.alpha = out.alpha;
    r.order = out.order;
    r.criticalValue = critical;
    r.errorName = ctx.errorName;
    r.errorDf = ctx.Nu();
    r.errorQm = qme;
    for (const auto& group : sortedGroups) {
      std::vector<std::size_t> members;
      // Turns sorted positions back into levels: with the order 1, 0, 2, a group of positions 0
      // and 1 is stored as levels 1 and 0.
      for (const std::size_t p : group) members.push_back(out.order[p]);
      r.groups.push_back(std::move(members));
    }
    ctx.comparisons->push_back(std::move(r));
  }
  return out;
}

// The reason continues the sentence after "ficaram", so it has to be a phrase that reads on from
// there, as the one set in AdjustedMeansOf does.
std::string ObservedMeansNote(std::uint8_t code, const std::string& unavailable) {
  if (!unavailable.empty()) {
    return "Obs. Médias observadas: as médias ajustadas (mínimos quadrados) ficaram\r\n     " +
           unavailable + ".\r\n";
  }
  return "Obs. Médias observadas: " + ProcedureName(code) +
         " não compara médias ajustadas\r\n     (só Tukey, Bonferroni, LSD e Scheffé as "
         "comparam).\r\n";
}

// An empty reason blames the procedure itself, so it suits only a code that ComparesAdjustedMeans
// rejects; for the four accepted tests the reason must be given.
std::string NotRunWithCovariateBlock(std::uint8_t code, const std::string& factorName, bool inSplit,
                                     const std::string& unavailable) {
  std::string out = kD;
  out += ProcedureName(code) + (inSplit ? std::string() : " para a FV " + factorName) +
         ": não realizado.\r\n";
  out += "Com covariável, as médias comparadas são as ajustadas para ela, e ";
  out += unavailable.empty() ? "este procedimento\r\nnão as compara: use Tukey, Bonferroni, LSD "
                               "ou Scheffé.\r\n"
                             : "elas ficaram\r\n" + unavailable + ".\r\n";
  out += kD + "\r\n\r\n";
  return out;
}

}  // namespace ondrel::comparisons
