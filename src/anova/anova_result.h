#pragma once

// What an analysis of variance computed: per (response, transformation) pair the
// table of every source, the total, the coefficients of variation and the mean,
// from which the report text is written (anova_report.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "anova/anova_request.h"
#include "core/extended.h"

namespace ondrel::anova {

// One row of the analysis-of-variance table.
struct AnovaRow {
  std::int32_t gl = 0;  // degrees of freedom
  Extended sq = 0;      // sum of squares
  Extended qm = 0;      // mean square
  Extended f = 0;       // F value (sources that are not error lines)
  Extended prf = 0;     // probability of a larger F
  // F is 0/0 (source and error mean squares both 0, as with constant data): f and
  // prf mean nothing and are printed as not defined.
  bool fUndefined = false;
};

// The level means one option of a source compared (or one combination of a split
// of it), and the groups of means its test declared not different.
struct LevelMeans {
  int line = 0;        // the source
  int option = 0;      // its option
  int splitCode = 0;   // the combination of a split ("codificação"); 0 for the source itself
  std::string within;  // that combination as text ("B = b1, C = c2"); empty for the source
  std::string factor;  // the factor whose levels these are
  std::vector<std::string> labels;  // in level order
  std::vector<std::size_t> counts;  // observations of each level
  std::vector<Extended> means;      // of the (transformed) response
  // The means compared were the least-squares means (adjusted for the other lines of
  // the model, and for the covariate when there is one): means holds them, and
  // observedMeans the plain means of the levels; standardErrors the standard error
  // of each adjusted mean. Each pair then has its own minimum difference, and the
  // groups need not be runs of the order.
  bool adjusted = false;
  std::vector<Extended> observedMeans;
  std::vector<Extended> standardErrors;
  std::uint8_t test = 0;           // the option's test code
  Extended alpha = 0;              // the level the test used
  std::vector<std::size_t> order;  // level positions ascending by mean, as the report lists them
  // The test's minimum difference (Tukey, Bonferroni, LSD, Waller-Duncan, Scheffé), or
  // per range of p means (SNK, Duncan: entry p, 2..k), and its critical value where
  // it has one (Waller-Duncan's t, Scheffé's S, Dunnett's d); 0 where none.
  Extended dms = 0;
  std::vector<Extended> dmsOfRange;
  Extended criticalValue = 0;
  // The error the test used: its name in the report, degrees of freedom and mean square.
  std::string errorName;
  std::int32_t errorDf = 0;
  Extended errorQm = 0;
  // Each group: positions (level order) of the means it holds, as the report
  // letters them.
  std::vector<std::vector<std::size_t>> groups;
  // Dunnett: the control's position (level order; kNoControl for the other tests),
  // and per level the critical difference of its comparison with the control and
  // whether it differs from it (the control's own entries are 0 and false). Its one
  // group holds the control and the levels that do not differ from it.
  static constexpr std::size_t kNoControl = static_cast<std::size_t>(-1);
  std::size_t control = kNoControl;
  std::vector<Extended> controlDms;
  std::vector<bool> differsFromControl;
};

// One contrast of a source's level means as the report prints it (its block and
// its row of the summary table).
struct ContrastEstimate {
  int line = 0;                        // the source
  int option = 0;                      // its option
  int splitCode = 0;                   // the combination of a split; 0 for the source itself
  std::string within;                  // that combination as text; empty for the source
  int number = 0;                      // 1, 2... within the option (and combination)
  std::string factor;                  // whose levels the coefficients weigh
  std::vector<std::string> labels;     // of the levels with a coefficient, in level order
  std::vector<Extended> coefficients;  // one per label
  Extended estimate = 0;
  Extended standardError = 0;
  Extended t = 0;
  Extended probT = 0;  // Pr>|t|
  Extended sumOfSquares = 0;
  Extended probF = 0;
  Extended probScheffe = 0;
  Extended alpha = 0;  // the level used
};

// The regression on a source's levels with every term chosen (the report's last
// model): its coefficients and R².
struct LevelRegressionEstimate {
  int line = 0;
  int option = 0;
  int splitCode = 0;
  std::string within;  // the split's combination as text; empty for the source
  std::string factor;
  std::vector<std::string> terms;  // "Intercepto", then the terms as the report names them
  std::vector<int> termCodes;      // the terms' codes (comparisons/regression_terms.h)
  // The levels' values (X) and their means, which the model was fitted to.
  std::vector<Extended> x;
  std::vector<Extended> means;
  std::vector<Extended> estimate;
  std::vector<Extended> standardError;
  std::vector<Extended> t;
  std::vector<Extended> probT;
  std::vector<bool> collinear;  // per coefficient
  Extended r2 = 0;              // percent
};

// Homogeneity of the residuals' variance across the levels (cells) of one source.
struct HomogeneityTest {
  int line = 0;            // the source
  std::size_t groups = 0;  // levels with residuals
  bool bartlettComputed = false;
  std::string bartlettReason;  // why not, when not computed
  Extended bartlett = 0;       // K², chi-square with groups − 1 df
  Extended bartlettP = 0;
  bool leveneComputed = false;
  std::string leveneReason;
  Extended levene = 0;  // Brown-Forsythe F of |e − median of its level|
  int leveneDf1 = 0;
  int leveneDf2 = 0;
  Extended leveneP = 0;
};

// A record whose studentized residual lies beyond ±3.
struct OutlyingRecord {
  std::size_t record = 0;  // 0-based row of the table
  Extended observed = 0;   // the (transformed) response
  Extended fitted = 0;
  Extended residual = 0;
  Extended studentized = 0;
};

// The checks of the model's assumptions on one pair's residuals (the records that
// enter; the residual's error line is the model's last). Residuals, fitted values
// and studentized residuals are per record of the table, NaN for the records left
// out and, for the studentized ones, where the record's leverage is 1 or the
// residual has fewer than 2 degrees of freedom.
struct AssumptionChecks {
  std::vector<double> residuals;
  std::vector<double> fitted;
  // Externally studentized (deleted) residuals: e / (s_(i) √(1 − h)), s_(i) the
  // residual standard deviation without the record.
  std::vector<double> studentized;
  std::size_t n = 0;
  int shapiroFault = 0;  // normality::ShapiroWilkFault, 0 when W was computed
  Extended shapiroW = 0;
  Extended shapiroP = 0;
  std::vector<HomogeneityTest> homogeneity;  // one per source asked, in the order asked
  std::vector<OutlyingRecord> outliers;      // in record order
};

// The Box-Cox profile of a response under the model: the log-likelihood of
// ((y^λ − 1)/λ, ln y at 0) maximised over λ, its 95 % interval and the usual
// rounded power.
struct BoxCoxProfile {
  bool computed = false;
  std::string reason;  // why not (a value not positive...)
  Extended lambda = 0;
  Extended logLikelihood = 0;  // at lambda: −n/2 ln(SSE_z(λ)/n), z scaled by the geometric mean
  Extended lower = 0;          // interval ends; ±kBoxCoxReach when not reached
  Extended upper = 0;
  bool lowerReached = false;
  bool upperReached = false;
  Extended suggestion = 1;  // one of −2, −1, −0.5, 0, 0.5, 1, 2
};
inline constexpr Extended kBoxCoxReach = 5;

// The analysis of covariance of a pair: the regression on the covariate within the
// model's cells. The table's rows then hold each line adjusted for the covariate
// and the lines above it, and the residual adjusted for everything (one degree of
// freedom less).
struct CovarianceAnalysis {
  std::string covariate;  // the field's name
  // The covariate's own line: what it adds to every line of the model (1 df), its F
  // against the adjusted residual. Not fitted when the lines span the covariate
  // (constant within cells): nothing was adjusted then.
  bool fitted = false;
  AnovaRow regression;
  Extended coefficient = 0;  // b, the slope of the response on the covariate
  Extended standardError = 0;
  Extended covariateMean = 0;   // the value the means are adjusted to
  AnovaRow unadjustedResidual;  // the residual of the model without the covariate
  std::string unavailable;      // why the fit was not made (too many parameters); else empty
};

// The analysis of a lattice (incomplete blocks within replicates) with the recovery
// of the information between blocks: the blocks' mean square adjusted for the
// treatments (E_b), the intra-block error (E_e), the blocks' variance estimated from
// them, and the error of the treatment means adjusted for the blocks.
struct LatticeAnalysis {
  std::string treatments;   // the treatment line
  AnovaRow blocksAdjusted;  // blocks within replicates, adjusted for the treatments
  AnovaRow intraBlockError;
  Extended coefficient = 0;    // E[E_b] = σ² + coefficient σ²_b
  Extended blockVariance = 0;  // σ²_b = (E_b − E_e) / coefficient, 0 when E_b <= E_e
  // σ²_b / σ²: the weight of the information between blocks; 0 when none is
  // recovered (the replicates then act as complete blocks).
  Extended weight = 0;
  Extended replicates = 0;  // r, the levels of the replicate line
  // The effective error: r/2 times the mean variance of a difference of two adjusted
  // means, so that a difference has variance 2·effectiveError/r on average.
  Extended effectiveError = 0;
  // The randomized complete blocks' error (E_b and E_e pooled) over the effective
  // error, in percent.
  Extended relativeEfficiency = 0;
  std::string unavailable;  // why nothing was computed (too many parameters); else empty
};

struct AnovaTable {
  std::string response;             // the analysed variable's name
  std::uint8_t transformation = 0;  // its transformation code (0 none)
  std::vector<AnovaRow> rows;       // one per source of the request, the residual last
  AnovaRow total;                   // corrected total
  Extended mean = 0;                // overall mean of the analysed (transformed) response
  Extended observations = 0;        // observations analysed
  // The cells of the model's factors were unbalanced, so the rows hold sequential
  // least-squares sums of squares, each source adjusted for the lines above it.
  bool sequentialSums = false;
  // Some cells of the model's factors held more records than others. When the sums are
  // sequential without it (and no record was left out), every cell is complete and the
  // lines themselves overlap: an error line that holds the lines above it, say.
  bool unequalCells = false;
  std::size_t leftOutRecords = 0;           // records left out for a blank response or factor cell
  std::vector<LevelMeans> comparisons;      // of the mean comparison tests, in report order
  std::vector<ContrastEstimate> contrasts;  // in report order
  std::vector<LevelRegressionEstimate> regressions;  // in report order
  std::optional<AssumptionChecks> assumptions;       // when asked for
  std::optional<BoxCoxProfile> boxCox;               // when asked for (untransformed pairs)
  std::optional<CovarianceAnalysis> covariance;      // with a covariate
  std::optional<LatticeAnalysis> lattice;            // a lattice model

  // Rows are numbered from 1 as the sources are.
  const AnovaRow& Row(int line) const { return rows[static_cast<std::size_t>(line - 1)]; }
  AnovaRow& Row(int line) { return rows[static_cast<std::size_t>(line - 1)]; }
};

// One experiment's own analysis in a group of experiments.
struct ExperimentTable {
  std::string level;  // the experiment's level, as the report labels it
  AnovaTable table;   // of the request's own model over the experiment's records
};

// The joint analysis of a group of experiments for one (response, transformation)
// pair: each experiment's table, the ratio of the largest residual mean square to the
// smallest, and which error each treatment line of the combined model used.
struct JointAnalysis {
  std::string experiment;  // the field whose levels are the experiments
  std::string response;
  std::uint8_t transformation = 0;
  std::vector<ExperimentTable> experiments;  // in level order
  Extended largestResidual = 0;              // mean squares of the experiments' residuals
  Extended smallestResidual = 0;
  Extended ratio = 0;  // largest / smallest; 0 when fewer than two have one
  // Above kHeterogeneousRatio the experiments' residual variances are too unequal for
  // the pooled residual to stand for them.
  bool heterogeneous = false;
  // Lines of the combined model tested against their interaction with the experiment
  // (it was significant at kInteractionAlpha).
  std::vector<int> againstInteraction;
};
inline constexpr Extended kHeterogeneousRatio = 7;
inline constexpr Extended kInteractionAlpha = 0.05L;

struct AnovaResult {
  std::vector<AnovaTable> tables;  // in report order
  // The model the tables hold when it is not the request's: the combined model of a
  // joint analysis of experiments. Its lines name the tables' rows.
  std::optional<AnovaRequest> analysedModel;
  std::vector<JointAnalysis> joint;   // per pair, with a group of experiments
  std::vector<std::string> messages;  // shown to the user during the run, in order
  // The analysis could not start (too many fields, a name that is no field):
  // nothing was computed.
  bool refused = false;
  // Responses refused for having no values (nothing computed for them).
  int refusedResponses = 0;
};

}  // namespace ondrel::anova
