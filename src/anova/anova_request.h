#pragma once

// What one analysis of variance is asked to do, as typed values: the model's
// sources, parsed once when the model is closed, the options of every source,
// the responses with their transformations and the Waller-Duncan k-ratio. The
// dialogs and the batch tool both fill it, through the rules of
// model_rules.h, source_options.h and response_choice.h; the engine reads it and
// never re-reads a typed line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "anova/model_language.h"
#include "core/extended.h"

namespace ondrel::anova {

inline constexpr int kMaxSources = 200;    // model lines, the residual included
inline constexpr int kMaxSlots = 7;        // options per source
inline constexpr int kMaxTransforms = 5;   // transformations per response
inline constexpr int kMaxResponses = 200;  // response variables
inline constexpr int kMaxRegressionTerms = 10;
inline constexpr int kMaxTermFactors = 12;  // factors of one term (inner ones, when nested)

// What an option of a source runs. The numbers are the option dialog's codes,
// which the split reports and the level-regression checks also use.
enum TestCode : std::uint8_t {
  kNoTest = 0,
  kTukey = 1,
  kSnk = 2,
  kBonferroni = 3,
  kLsd = 4,
  kScottKnott = 5,
  kContrasts = 6,
  kRegression = 7,
  kWallerDuncan = 8,
  kDuncan = 9,
  kScheffe = 10,
  kDunnett = 11,
};

// How the tables of means label the groups: "a1", "a2"… as the report always has
// (the first group the one of the lowest means), or the letters a, b, c… of a
// publication, "a" on the group of the highest means or, by choice, of the lowest.
enum class LetterStyle : std::uint8_t { kNumbered, kHighestFirst, kLowestFirst };

// The complex variance of an option: VC = [QMEa + b*QMEb] / k, QMEa and QMEb the
// mean squares of the error lines numbered errorA and errorB (error lines counted
// in model order, the residual last). Whole numbers, checked when typed.
struct ComplexVariance {
  int errorA = 0;
  int errorB = 0;
  Extended b = 0;
  Extended k = 0;
};

// One option of a source.
struct SourceOption {
  TestCode test = kNoTest;
  // The significance level as typed. The tests that clamp it write the level used
  // back into the run's copy of the request, so later responses start from it.
  Extended alpha = 0.05L;
  // Interaction and nested sources: the factor to split, a 1-based position in
  // the source's DistinctNames(); 0 = none chosen.
  int splitFactor = 0;
  std::optional<ComplexVariance> complexVariance;
  // kRegression: the terms (codes 1..24), ascending.
  std::vector<int> regressionTerms;
  // kContrasts: the coefficients of each contrast as typed, when they are given
  // ahead of the run (the batch tool); without them the contrast dialog asks.
  std::optional<std::vector<std::vector<std::string>>> contrasts;
  // kDunnett: the control level as typed (a number is matched by value on a numeric
  // factor); empty takes the first level.
  std::string control;
};

// One line of the model.
struct ModelSource {
  std::string line;  // as typed ("trat", "A*B", "erro=bloco*A"); "Fim" for the residual
  SourceKind kind = SourceKind::kFactor;
  Term term;                               // the names it computes (empty for the residual)
  std::vector<SourceOption> options;       // in the order chosen, at most kMaxSlots
  std::vector<std::string> distinctNames;  // the factor list of a split, in written order
  // The line (not an error line) this source's F and tests are against instead of the
  // first error line below it; 0 for that one. The joint analysis of experiments sets
  // it: the experiment against the blocks within it, a treatment against its
  // interaction with the experiment when that is significant.
  int testedAgainst = 0;

  bool IsError() const { return kind == SourceKind::kError; }
};

// A typed line as a source of the model.
ModelSource ParseModelSource(const std::string& line);
// The residual, closing every model.
ModelSource ResidualSource();

struct ResponseRequest {
  std::string name;
  std::vector<std::uint8_t> transformations;  // codes 1..5, in the order chosen
};

struct AnovaRequest {
  std::string fileName;              // of the analysed table, for the report header
  std::vector<ModelSource> sources;  // the model's lines in order, the residual last
  std::vector<ResponseRequest> responses;
  Extended kRatio = 100;  // of the Waller-Duncan test
  // Model lines across whose levels the residuals' variances are compared (the
  // "Pressupostos" step); any line asks for the residual checks. Empty: none.
  std::vector<int> assumptionLines;
  // The Box-Cox profile of every response, under the model.
  bool boxCox = false;
  LetterStyle letters = LetterStyle::kNumbered;
  // The means tests that allow it (Tukey, Bonferroni, LSD, Scheffé) compare the
  // least-squares means of the levels, each pair with its own standard error.
  bool adjustedMeans = false;
  // A numeric field entering the model as a covariate (analysis of covariance);
  // empty for none. The means are then adjusted to the covariate's mean.
  std::string covariate;
  // A group of experiments (sites, years): the field whose levels are the
  // experiments, empty for none; and the model lines (numbers) that lie within each
  // experiment (its blocks), the others being crossed with it.
  std::string experiment;
  std::vector<int> withinExperiment;

  // Sources are numbered from 1 as the report and the dialogs number them.
  const ModelSource& Source(int line) const { return sources[static_cast<std::size_t>(line - 1)]; }
  ModelSource& Source(int line) { return sources[static_cast<std::size_t>(line - 1)]; }
  int SourceCount() const { return static_cast<int>(sources.size()); }
  const SourceOption& Option(int line, int slot) const {
    return Source(line).options[static_cast<std::size_t>(slot - 1)];
  }
  SourceOption& Option(int line, int slot) {
    return Source(line).options[static_cast<std::size_t>(slot - 1)];
  }

  // Error lines, the residual included.
  int ErrorCount() const;
  // The line line j is tested against: its testedAgainst, else the first error line
  // at or below it (the residual is the last).
  int ErrorLineOf(int j) const;
  // Number (1..ErrorCount()) of error line i among the error lines, in model order.
  int ErrorNumberOf(int i) const;
  // Line of the error line numbered n, or 0 when there is none.
  int ErrorLineNumbered(int n) const;
  // Whether line i is an error line (lines past the last count as the residual).
  bool IsErrorAt(int i) const;
};

}  // namespace ondrel::anova
