#pragma once

// What the per-source driver hands to one post-analysis of a source, or of one
// combination of a split interaction: the levels with their means and counts, the
// error term, the significance level, where to write and whom to ask. Tests,
// contrasts and regression on levels all read the same struct, so that the factor
// line and the split paths differ only in the fields meant for that.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "anova/working_data.h"
#include "core/extended.h"
#include "core/prompter.h"
#include "core/report.h"

namespace ondrel::comparisons {

// One level of the source (or of the split factor within a combination), in level
// order: ascending by value, as the sorted working data lists them.
struct SlotLevel {
  anova::LevelValue value;     // the level's value: value.Label(sep) is its report label
  std::size_t count = 0;       // n_i, observations of the level
  Extended mean = 0;           // mean of the (transformed) response over the level
  std::size_t number = 0;      // level number, 1..k (restarts at 1 in each combination)
  std::size_t cumulative = 0;  // observations through this level (the row of its last one)
};

// The least-squares means of the slot's levels (adjusted for the model's other
// lines, and for a covariate when there is one), in level order, with the factors
// of their covariances (times the error mean square, the covariances; k by k,
// row-major). When they could not be had, why, and the means tests compare the
// observed means.
struct AdjustedMeans {
  std::vector<Extended> means;
  std::vector<Extended> covariance;
  // The means are adjusted to a covariate: a test, contrast or regression that
  // cannot compare adjusted means is not run (the observed means would mislead).
  bool covariate = false;
  std::string unavailable;  // empty when means holds them
  std::string title;        // what they are, for the tests' blocks
};

struct SlotContext;

// Where a result record comes from: the source, its option, the combination of a
// split (0 outside one) and the factor whose levels it holds.
template <class Record>
void StampPlace(const SlotContext& context, Record& record);

struct SlotContext {
  // The run's copy of the option, read only: the control, the contrasts, the
  // regression's terms. The level a test carries on is RunSlot's result.
  const anova::SourceOption& option;
  int j = 0;  // model line
  int k = 0;  // option number
  anova::TestCode code = anova::kNoTest;
  std::string sourceLine;                                      // the model line as typed
  Extended kRatio = 100;                                       // of the Waller-Duncan test
  anova::LetterStyle letters = anova::LetterStyle::kNumbered;  // of the tables of means

  // The factor named in the titles: the source itself on a factor line, the split
  // factor in a split. Its field name, and whether its column holds text.
  std::string factorName;
  bool factorIsText = false;
  std::string responseName;  // the analysed response variable's name

  std::vector<SlotLevel> levels;  // level order, never sorted by mean
  Extended rh = 0;                // harmonic mean of the counts, k / Σ 1/n_i

  // The error term: on a factor line, the first error line at or below the
  // source; in a split, the error term of the slot (complex variance included).
  anova::AnovaRow errorTerm;
  std::string errorName{};  // how the reports name it ("erro 1 (bloco*A)")
  Extended sourceF = 0;     // F of the source (of the combination, in a split)

  Extended alpha = 0.05L;  // the option's level as it holds it (no clamping)

  Report& report;  // the current report window, or the split's buffer
  Prompter& prompter;
  char decimalSeparator = ',';  // for the general number text

  // Inside a split (where titles, labels and the regression's checks differ), with
  // the number of the combination ("codificação") being analysed; 0 otherwise.
  bool inSplit = false;
  int splitCode = 0;
  // The combination as text ("B = b1, C = c2"), for the split's records.
  std::string within{};

  // Where a mean comparison test records the means and groups it decided (the
  // pair's result); none when null.
  std::vector<anova::LevelMeans>* comparisons = nullptr;
  std::vector<anova::ContrastEstimate>* contrasts = nullptr;  // where contrasts record theirs
  std::vector<anova::LevelRegressionEstimate>* regressions = nullptr;  // and regressions

  // Set when the means compared are the adjusted ones (asked for, or a covariate).
  std::optional<AdjustedMeans> adjusted{};

  std::size_t LevelCount() const { return levels.size(); }
  int Nu() const { return errorTerm.gl; }            // error degrees of freedom
  Extended Qme() const { return errorTerm.qm; }      // error mean square
  Extended ErrorSq() const { return errorTerm.sq; }  // error sum of squares
};

template <class Record>
void StampPlace(const SlotContext& context, Record& record) {
  record.line = context.j;
  record.option = context.k;
  record.splitCode = context.inSplit ? context.splitCode : 0;
  record.within = context.inSplit ? context.within : std::string();
  record.factor = context.factorName;
}

}  // namespace ondrel::comparisons
