/*
 * Runs the comparison a slot asks for and appends its text to the slot's report. RunSlot is the
 * gate: it turns away slots without a test or without error degrees of freedom, sends contrasts
 * and regression to their own functions and leaves the rest to RunComparisonTest. That function
 * sorts the means, gets the critical values for the code, forms groups over the sorted positions
 * and builds the table, while Dunnett leaves through RunControlComparison. Where ctx.comparisons
 * is set, these two also store a record made by RecordOf, with the groups turned back into level
 * indices.
 */
#include "comparisons/mean_tests.h"

#include "anova/anova_request.h"
#include "comparisons/adjusted_comparison.h"
#include "comparisons/contrasts.h"
#include "comparisons/control_comparison.h"
#include "comparisons/critical_difference.h"
#include "comparisons/level_means.h"
#include "comparisons/level_regression.h"
#include "comparisons/means_report.h"
#include "comparisons/scott_knott.h"
#include "comparisons/significance_level.h"

namespace ondrel::comparisons {
namespace {

// What the result keeps of a test: the means in level order, and each group as the
// level positions it holds.
anova::LevelMeans RecordOf(const SlotContext& ctx, const ComparisonOutcome& out) {
  anova::LevelMeans r;
  StampPlace(ctx, r);
  for (const auto& level : ctx.levels) {
    r.labels.push_back(level.value.Label(ctx.decimalSeparator));
    r.counts.push_back(level.count);
    r.means.push_back(level.mean);
  }
  r.test = ctx.code;
  r.alpha = out.alpha;
  r.order = out.order;
  r.dms = out.dms;
  r.dmsOfRange = out.dmsOfRange;
  r.criticalValue = out.t;
  r.errorName = ctx.errorName;
  r.errorDf = ctx.Nu();
  r.errorQm = ctx.Qme();
  for (const MeanGroup& g : out.groups) {
    std::vector<std::size_t> members;
    // With order {2, 0, 1} the group 0..1 becomes the levels 2 and 0. The second bound keeps the
    // walk inside order.
    for (std::size_t p = g.first; p <= g.last && p < out.order.size(); ++p) {
      members.push_back(out.order[p]);
    }
    r.groups.push_back(std::move(members));
  }
  return r;
}

// Dunnett: no letters; every level against the control.
ComparisonOutcome RunControlComparison(SlotContext& ctx, ComparisonOutcome& out,
                                       StudentizedRangeCache* cache) {
  // out arrives with alpha and order already set by RunComparisonTest. When no control is found,
  // only the notice is reported and no record is kept.
  const std::optional<std::size_t> control = ControlLevel(ctx.levels, ctx.option.control);
  if (!control) {
    ctx.report.Append(MissingControlBlock(ctx.factorName, ctx.inSplit, ctx.option.control));
    return out;
  }
  if (ctx.LevelCount() < 2) {
    // Nothing to compare with the control: the table holds it alone.
    ControlComparison alone;
    alone.control = *control;
    // One entry in each vector for the one level there is, with no difference from itself.
    alone.dms.assign(1, 0);
    alone.difference.assign(1, 0);
    alone.differs.assign(1, false);
    // RecordOf turns this into a group that holds the control alone.
    out.groups = {MeanGroup{0, 0}};
    ctx.report.Append(ControlComparisonBlock(
        ctx.factorName, ctx.levels, alone, out.alpha,
        ErrorUsedLine(ctx.errorName, ctx.errorTerm, ctx.decimalSeparator), ctx.decimalSeparator));
    if (ctx.comparisons != nullptr) {
      anova::LevelMeans record = RecordOf(ctx, out);
      record.control = *control;
      record.controlDms = alone.dms;
      record.differsFromControl = alone.differs;
      ctx.comparisons->push_back(std::move(record));
    }
    return out;
  }
  const ControlComparison c =
      CompareWithControl(ctx.levels, *control, ctx.Nu(), ctx.Qme(), out.alpha, cache);
  out.t = c.d;
  // The one group the result keeps: the control with the levels that do not differ
  // from it, as positions of the ascending order.
  std::vector<std::size_t> members;
  // differs is indexed by level, so each position goes through order first. With order {2, 0, 1}
  // and only level 0 differing, members becomes {2, 1}.
  for (std::size_t p = 0; p < out.order.size(); ++p) {
    if (!c.differs[out.order[p]]) members.push_back(out.order[p]);
  }
  ctx.report.Append(ControlComparisonBlock(
      ctx.factorName, ctx.levels, c, out.alpha,
      ErrorUsedLine(ctx.errorName, ctx.errorTerm, ctx.decimalSeparator), ctx.decimalSeparator));
  if (ctx.comparisons != nullptr) {
    anova::LevelMeans record = RecordOf(ctx, out);
    // out.groups is not filled on this path, so the group is set here. It is stored as a list
    // because its members need not be neighbours in the order, which a first and a last position
    // could not express.
    record.groups = {members};
    record.control = *control;
    record.controlDms = c.dms;
    record.differsFromControl = c.differs;
    ctx.comparisons->push_back(std::move(record));
  }
  return out;
}

}  // namespace

ComparisonOutcome RunComparisonTest(SlotContext& ctx, StudentizedRangeCache* cache) {
  using namespace anova;
  ComparisonOutcome out;
  const std::uint8_t code = ctx.code;
  // Adjusted means lead three ways: a test that supports them runs on them, if they are available;
  // otherwise a covariate stops the test with a notice, and without a covariate it goes on with
  // the observed means after a note.
  if (ctx.adjusted) {
    const AdjustedMeans& adjusted = *ctx.adjusted;
    if (ComparesAdjustedMeans(code) && adjusted.unavailable.empty()) {
      return RunAdjustedComparison(ctx, cache);
    }
    if (adjusted.covariate) {
      ctx.report.Append(
          NotRunWithCovariateBlock(code, ctx.factorName, ctx.inSplit, adjusted.unavailable));
      // Set although nothing was tested, because RunSlot may hand this alpha back to its caller.
      out.alpha = EffectiveAlpha(code, ctx.alpha);
      return out;
    }
    ctx.report.Append(ObservedMeansNote(code, adjusted.unavailable));
  }
  const std::size_t k = ctx.LevelCount();
  const int nu = ctx.Nu();
  const Extended qme = ctx.Qme();
  const Extended rh = HarmonicMeanOfCounts(ctx.levels);
  const Extended se = StandardErrorOfMean(qme, rh);
  out.alpha = EffectiveAlpha(code, ctx.alpha);
  out.order = OrderByMean(ctx.levels);
  std::vector<Extended> sorted(k);
  // The grouping functions need ascending means and work on positions alone; order[i] names the
  // level that stands at position i.
  for (std::size_t i = 0; i < k; ++i) sorted[i] = ctx.levels[out.order[i]].mean;

  std::string text;
  bool ownGroupOnly = false;
  switch (code) {
    case kTukey:
    case kBonferroni:
    case kLsd:
    case kWallerDuncan:
    case kScheffe: {
      // One critical difference serves all pairs of means in these tests, so a single pass over
      // the sorted means finds the groups. Fields that only some of the codes need are filled for
      // all of them.
      CriticalDifferenceInput in;
      in.code = code;
      in.k = k;
      in.nu = nu;
      in.qme = qme;
      in.rh = rh;
      in.alpha = out.alpha;
      in.sourceF = ctx.sourceF;
      in.kRatio = ctx.kRatio;
      const CriticalDifference cd = ComputeCriticalDifference(in, cache);
      out.dms = cd.dms;
      out.t = cd.t;
      out.groups = GroupsByCriticalDifference(sorted, cd.dms);
      text = CriticalDifferenceBlock(code, ctx.factorName, ctx.inSplit, cd.dms, out.alpha,
                                     ctx.kRatio, cd.t, ctx.sourceF, ctx.decimalSeparator);
      break;
    }
    case kSnk:
      out.dmsOfRange = SnkCriticalDifferences(k, nu, qme, rh, out.alpha, cache);
      out.groups = SnkGroups(sorted, out.dmsOfRange);
      text =
          SnkBlock(ctx.factorName, ctx.inSplit, out.alpha, out.dmsOfRange, k, ctx.decimalSeparator);
      break;
    case kDuncan:
      out.dmsOfRange = DuncanCriticalDifferences(k, nu, qme, rh, out.alpha, cache);
      // Duncan shares the search of SNK, from the widest range down, and differs in the critical
      // differences it passes.
      out.groups = SnkGroups(sorted, out.dmsOfRange);
      text = DuncanBlock(ctx.factorName, ctx.inSplit, out.alpha, out.dmsOfRange, k,
                         ctx.decimalSeparator);
      break;
    case kDunnett:
      // Dunnett writes its own block and record, so it returns before the shared table below. It
      // relies on alpha and order having been set above.
      return RunControlComparison(ctx, out, cache);
    case kScottKnott:
      out.groups = ScottKnottGroups(sorted, nu, qme, rh, out.alpha);
      text = ScottKnottBlock(ctx.factorName, ctx.inSplit, out.alpha, ctx.decimalSeparator);
      // Scott-Knott divides the means into groups that do not overlap, and MeansTable is told so
      // through this flag.
      ownGroupOnly = true;
      break;
    default:
      // A code not listed above leaves with alpha and order set, but with no text and no record.
      return out;
  }
  text += MeansTable(ctx.levels, out.order, out.groups, rh, se, ownGroupOnly, ctx.decimalSeparator,
                     ErrorUsedLine(ctx.errorName, ctx.errorTerm, ctx.decimalSeparator),
                     {ctx.letters, code, out.alpha});

  if (ctx.comparisons != nullptr) ctx.comparisons->push_back(RecordOf(ctx, out));
  ctx.report.Append(text);
  return out;
}

// Gives back an alpha only after RunComparisonTest, and only for a code that WritesAlphaBack
// accepts. Every other path, including the ones that stop with a notice, returns nullopt.
std::optional<Extended> RunSlot(SlotContext& ctx, StudentizedRangeCache* cache) {
  if (ctx.code == anova::kNoTest) return std::nullopt;
  // Without error degrees of freedom there is no error variance to test against:
  // a test would separate every pair of means and a contrast would read as highly
  // significant. Say so instead.
  if (ctx.Nu() <= 0) {
    ctx.report.Append(NoErrorDfBlock(ctx.code, ctx.factorName, ctx.inSplit, ctx.errorName));
    return std::nullopt;
  }
  const bool onLevelMeans = ctx.code == anova::kContrasts || ctx.code == anova::kRegression;
  if (onLevelMeans && ctx.adjusted) {
    // Contrasts and the regression on levels work on the observed means.
    if (ctx.adjusted->covariate) {
      ctx.report.Append(
          NotRunWithCovariateBlock(ctx.code, ctx.factorName, ctx.inSplit, std::string()));
      return std::nullopt;
    }
    // Without a covariate the note is enough, and the run goes on to the switch below.
    ctx.report.Append(ObservedMeansNote(ctx.code, std::string()));
  }
  switch (ctx.code) {
    case anova::kContrasts:
      RunContrasts(ctx);
      return std::nullopt;
    case anova::kRegression:
      RunLevelRegression(ctx);
      return std::nullopt;
    default: {
      const ComparisonOutcome out = RunComparisonTest(ctx, cache);
      if (WritesAlphaBack(ctx.code)) return out.alpha;
      return std::nullopt;
    }
  }
}

}  // namespace ondrel::comparisons
