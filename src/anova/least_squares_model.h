#pragma once

// The model's lines as explicit parameters (an intercept, one indicator per level
// combination of every line, and optionally one covariate), fitted by least squares
// on the cells' sums, never on the records. It gives what the cell projections of
// least_squares_sums.h cannot: estimable functions of the parameters (the adjusted,
// least-squares means of a factor's levels), their covariances, and the model with
// a covariate, whose values vary inside a cell.
//
// The normal equations are solved by sweeping the columns in order; a column that
// the columns before it already span is left unswept, which gives a generalised
// inverse and, for every estimable function, the one estimate.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "anova/anova_request.h"
#include "anova/least_squares_sums.h"
#include "anova/working_data.h"
#include "core/extended.h"

namespace ondrel::anova {

// The sums of one covariate over each cell's records, about the covariate's mean
// over all records that enter (so that its large common part cannot cancel the
// sums away), and the sums the fit needs of the response as well.
struct CellSums {
  std::vector<Extended> covariateTotal;  // Σ (x − x̄) per cell
  std::vector<Extended> crossTotal;      // Σ (x − x̄)(y − shift) per cell
  Extended covariateSquares = 0;         // Σ (x − x̄)² over every record
  Extended covariateMean = 0;            // x̄
  Extended responseSquares = 0;          // Σ (y − shift)² over every record
  bool hasCovariate = false;
};

// The sums of the response (and of the covariate's column, when given) over the
// records that enter, per cell of the model's factors (cellOf from CellOfRecords).
CellSums SumCells(const WorkingData& data, const Response& response, const CellTable& cells,
                  const std::vector<std::uint32_t>& cellOf,
                  std::optional<std::size_t> covariateColumn);

struct LeastSquaresFit;

// The fit of the request's model (every line but the residual) to the response,
// with the covariate's column when the request has one.
std::unique_ptr<LeastSquaresFit> FitLeastSquares(const AnovaRequest& request,
                                                 const WorkingData& data, const Response& response,
                                                 std::optional<std::size_t> covariateColumn,
                                                 CellSums* sums = nullptr);

// One step of the sweep of a symmetric matrix m (w by w, row-major) on column k:
// afterwards the swept columns hold the inverse of their block, the others what is
// left of them. A pivot below kAliasTolerance of `scale` (the column's own square
// before any sweep) is not swept: the column lies in the span of those swept before.
// Returns whether it was swept.
bool SweepColumn(std::vector<Extended>& m, std::size_t w, std::size_t k, Extended scale);

// What a factor adds to the fit of a partition of the records (blocks), from their
// cells: the factor's equations with every block absorbed, C = Σ_blocks diag(n) −
// n nᵀ/N and Q = Σ_blocks T − n T_block/N, swept. blockOfCell and levelOfCell number
// each cell's block and level (0..levels−1). Its cost is the cube of the levels, not
// the cells.
SourceSums AbsorbedSums(const CellTable& cells, const std::vector<std::size_t>& blockOfCell,
                        const std::vector<std::size_t>& levelOfCell, std::size_t levels);
// Factors with more levels than this are not absorbed that way.
inline constexpr std::size_t kMaxAbsorbedLevels = 1000;

// Models with more parameters than this are not solved: the sweep costs the cube of
// the parameters.
inline constexpr std::size_t kMaxModelParameters = 1000;

// The count of parameters of the model (intercept, every line's level combinations
// that occur, the covariate), before anything is solved.
std::size_t ParameterCountOf(const CellTable& cells,
                             const std::vector<std::vector<std::size_t>>& terms, bool covariate);

class LeastSquaresModel;

// The model's fit as the post-analyses use it: the layout of its factors, the cells
// the fit was made on and the fit itself; or why there is none (too many
// parameters).
struct LeastSquaresFit {
  ModelLayout layout;
  CellTable cells;
  std::unique_ptr<LeastSquaresModel> model;
  bool covariate = false;
  std::string unavailable;  // empty when the model was fitted
  // What the means are, for the tests' blocks.
  std::string title = "Médias ajustadas (mínimos quadrados)";

  // The position among the layout's factors of a column of the table, or the
  // count of positions when the column is none of them.
  std::size_t PositionOf(std::size_t column) const;
};

class LeastSquaresModel {
 public:
  // cells holds every factor of the model; terms[t] the positions of line t's
  // factors among them. With a covariate, it is swept right after the intercept, so
  // that each line's sum of squares is adjusted for it and for the lines above.
  LeastSquaresModel(const CellTable& cells, std::vector<std::vector<std::size_t>> terms,
                    const CellSums& sums);

  // A line whose effects are random, with variance `ratio` times the residual's (the
  // incomplete blocks of a lattice): its columns' diagonal gains 1/ratio (the mixed
  // model equations), so that the other lines' estimates are the generalised least
  // squares ones, recovering the information between its levels, and G's block of the
  // fixed lines is their covariance over σ². Means leave the random line out.
  struct RandomLine {
    std::size_t line = 0;  // index into terms
    Extended ratio = 0;    // σ²_line / σ², > 0
  };
  LeastSquaresModel(const CellTable& cells, std::vector<std::vector<std::size_t>> terms,
                    const CellSums& sums, std::optional<RandomLine> random);

  // Xᵀz for the records of some cells: per column, how many of them it counts.
  std::vector<Extended> CountsOfCells(const std::vector<std::size_t>& cellIndices) const;

  std::size_t ParameterCount() const { return columns_; }
  // Degrees of freedom of the fit (the rank of the model matrix, intercept included).
  std::size_t Rank() const { return rank_; }

  // Per line, what it adds to the fit of the intercept, the covariate and the lines
  // above it: degrees of freedom and sum of squares.
  const std::vector<SourceSums>& SequentialSums() const { return sequential_; }
  // The residual sum of squares of the whole fit.
  Extended ResidualSquares() const { return residual_; }

  // The covariate: whether the lines leave it anything to explain (a covariate
  // constant within cells is spanned by them), its coefficient and the variance
  // factor of the coefficient (times σ², its variance).
  bool CovariateFitted() const { return covariateFitted_; }
  Extended CovariateCoefficient() const;
  Extended CovariateVarianceFactor() const;

  // The function of the parameters giving the least-squares mean of the cells with
  // the given level codes (pairs of factor position and code): the intercept, every
  // line averaged evenly over its level combinations that agree with the codes on
  // the factors it holds, and the covariate at its mean. nullopt when a line holding
  // one of the factors has no combination that agrees.
  std::optional<std::vector<Extended>> MeanFunction(
      const std::vector<std::pair<std::size_t, std::uint32_t>>& codes) const;

  // Whether the function is estimable: it lies in the span of the rows of the model
  // matrix (the combinations missing from the data leave it out otherwise).
  bool Estimable(const std::vector<Extended>& function) const;
  // Its estimate, in the response's units.
  Extended Estimate(const std::vector<Extended>& function) const;
  // aᵀ G b, G the generalised inverse: times σ², the covariance of the estimates.
  Extended VarianceFactor(const std::vector<Extended>& a, const std::vector<Extended>& b) const;

  // The least-squares means of several level combinations (each as for
  // MeanFunction), with the factors of their covariances (k by k, row-major); not
  // estimable when any of them is not.
  struct Means {
    bool estimable = false;
    std::vector<Extended> means;
    std::vector<Extended> covariance;
  };
  Means MeansOf(
      const std::vector<std::vector<std::pair<std::size_t, std::uint32_t>>>& levels) const;

 private:
  std::vector<Extended> Inverse(const std::vector<Extended>& v) const;  // G v

  const CellTable& cells_;
  std::vector<std::vector<std::size_t>> terms_;
  // Columns: 0 the intercept, then the covariate (when there is one), then each
  // line's level combinations. termColumns_[t][c] is the column of cell c's
  // combination of line t.
  std::vector<std::vector<std::size_t>> termColumns_;
  std::vector<std::size_t> termFirst_;  // first column of each line
  std::vector<std::size_t> termCount_;  // its columns
  // Per line, the level codes of each of its combinations (in the line's factor order).
  std::vector<std::vector<std::vector<std::uint32_t>>> codesOfColumn_;
  std::size_t covariateColumn_ = 0;  // 0 when there is no covariate
  std::size_t columns_ = 0;
  std::size_t rank_ = 0;
  Extended shift_ = 0;
  std::vector<Extended> normal_;  // the normal equations' matrix (columns_ squared)
  std::vector<Extended> swept_;   // after the sweep: the inverse on swept columns
  std::vector<bool> aliased_;     // columns left unswept
  std::vector<Extended> beta_;    // the solution (0 on unswept columns)
  std::vector<SourceSums> sequential_;
  Extended residual_ = 0;
  bool covariateFitted_ = false;
  std::optional<RandomLine> random_;
};

}  // namespace ondrel::anova
