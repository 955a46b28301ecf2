#pragma once

// Sequential (type I) least-squares sums of squares of the model's terms, for data
// whose cells are not balanced (missing plots, unequal repetitions, empty cells).
// The fit works on the cells of all the model's factors (their counts and centred
// totals), never on the records, so its cost does not grow with the number of
// records: each term adds the span of the indicators of its level combinations,
// and its sum of squares is what that span adds to the fit of the terms above it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "anova/anova_request.h"
#include "anova/sums_of_squares.h"
#include "anova/working_data.h"

namespace ondrel::anova {

// The level combinations of some of the cells' factors (positions): a group number
// per cell, numbered in order of first appearance over the cells.
struct CellPartition {
  std::vector<std::uint32_t> group;  // per cell
  std::size_t count = 0;
};
CellPartition PartitionOfCells(const CellTable& cells, const std::vector<std::size_t>& positions);

// True when every combination of levels of the cells' factors occurs, each with the
// same number of records: the layout the marginal formulas of the table assume.
bool IsBalancedLayout(const CellTable& cells);

// Sequential sums of squares of the terms in order. cells holds every factor of the
// model; terms[t] lists the positions (into the cells' factors) of term t's factors.
// A term that adds nothing to the span of the terms above it (aliased) gets 0
// degrees of freedom and a zero sum of squares.
std::vector<SourceSums> SequentialSums(const CellTable& cells,
                                       const std::vector<std::vector<std::size_t>>& terms);

// The model's fit on the cells: per cell, the fitted value of its records (the
// least-squares projection of the cell means, weighted by the counts, onto the span of
// the terms and the intercept) and its leverage h (the diagonal of the hat matrix at
// each of the cell's records).
class FittedSpace;

struct CellFit {
  std::vector<Extended> fitted;
  std::vector<Extended> leverage;
};
CellFit FitCells(const CellTable& cells, const std::vector<std::vector<std::size_t>>& terms);

// The same projection of other cell means (the cells' counts as weights), for fits
// repeated on transformed responses: each call re-projects, so callers with many
// means per layout keep a CellProjector.
class CellProjector {
 public:
  CellProjector(const CellTable& cells, const std::vector<std::vector<std::size_t>>& terms);
  ~CellProjector();
  CellProjector(const CellProjector&) = delete;
  CellProjector& operator=(const CellProjector&) = delete;
  std::vector<Extended> Project(const std::vector<Extended>& cellMeans) const;
  std::vector<Extended> Leverage() const;

 private:
  std::unique_ptr<FittedSpace> space_;
};

// Every factor of the model (columns in order of first appearance) and, per model
// line before the residual, the positions of its factors among them.
struct ModelLayout {
  std::vector<std::size_t> columns;
  std::vector<std::vector<std::size_t>> terms;
};

// The layout of the request's model; every name must be a column of data.
ModelLayout LayoutOf(const AnovaRequest& request, const WorkingData& data);

// The least-squares splitting of a factor within the combinations of levels of other
// factors: for one combination, the sum of squares that the split factor's levels
// inside it add to the fit of every model line not holding the split factor and of
// the combinations themselves. With balanced cells this is the plain sum of squares
// between the split factor's levels inside the combination.
class SplitFit {
 public:
  // cells holds every factor of the model; others and split are positions among them.
  SplitFit(const CellTable& cells, const ModelLayout& layout, std::vector<std::size_t> others,
           std::size_t split);
  ~SplitFit();
  SplitFit(const SplitFit&) = delete;
  SplitFit& operator=(const SplitFit&) = delete;

  // otherCodes: the level codes (FactorCoding indices) of the other factors, in the
  // order of `others`.
  SourceSums Within(const std::vector<std::uint32_t>& otherCodes) const;

 private:
  const CellTable& cells_;
  std::vector<std::size_t> others_;
  std::size_t split_;
  std::vector<Extended> y_;
  std::unique_ptr<FittedSpace> base_;
  Extended baseFitted_ = 0;
};

}  // namespace ondrel::anova
