/*
 * Solves linear models from cell sums by sweeping their normal equations, then evaluates means,
 * estimates and covariances from the stored solution. FitLeastSquares builds the layout and cells,
 * stops early when there are too many parameters, gathers the sums that need the records, and
 * passes them to the LeastSquaresModel constructor. The constructor does all the solving once; the
 * later queries read the matrix kept from before the sweep, the generalised inverse and the
 * coefficients it leaves behind. AbsorbedSums is a separate, cheaper route that eliminates the
 * blocks algebraically and yields just a rank and a sum of squares.
 */
#include "anova/least_squares_model.h"

#include <algorithm>
#include <cmath>

#include "anova/model_fit.h"

namespace ondrel::anova {
namespace {

// A pivot that falls below this share of its column's own square, once the columns
// before it are swept, belongs to a column they span. Indicator columns that are
// genuinely new keep pivots of order one record's weight.
constexpr Extended kAliasTolerance = 1e-10L;

}  // namespace

// Works in place and leaves m untouched when it returns false. Sweeping column 0 of [[4, 2], [2,
// 3]] gives d = 4 and a scaled row (1, 0.5); the other row becomes (−0.5, 3 − 2·0.5 = 2) and the
// pivot row (0.25, 0.5). The sign differs between the pivot's row and its column, so the
// coefficients must be read from the swept rows, not from the border's row.
bool SweepColumn(std::vector<Extended>& m, std::size_t w, std::size_t k, Extended scale) {
  const Extended d = m[k * w + k];
  // Written as a negated comparison so that a NaN pivot is refused too, as is a column that is
  // zero throughout.
  if (!(d > kAliasTolerance * scale)) return false;
  // The scaled pivot row is kept apart because the loop below still needs the original row k and
  // column k; it is written back at the end.
  std::vector<Extended> row(w);
  for (std::size_t j = 0; j < w; ++j) row[j] = m[k * w + j] / d;
  for (std::size_t i = 0; i < w; ++i) {
    if (i == k) continue;
    const Extended f = m[i * w + k];
    if (f == 0) continue;
    Extended* mi = &m[i * w];
    for (std::size_t j = 0; j < w; ++j) mi[j] -= f * row[j];
    // The subtraction has just brought this entry to zero; the sweep stores the inverse's part in
    // its place. A row skipped for f == 0 already holds the right value, 0.
    mi[k] = -f / d;
  }
  for (std::size_t j = 0; j < w; ++j) m[k * w + j] = row[j];
  m[k * w + k] = 1 / d;
  return true;
}

// One block holding two levels with one record each and centred totals 1 and 3 gives n = 2, total
// = 4, Q = (−1, 1) and C = [[0.5, −0.5], [−0.5, 0.5]]. The first pivot 0.5 takes the corner to −2
// and the second pivot to 0, which is skipped, so gl = 1 and sq = 2, the same as (3 − 1)²/2.
SourceSums AbsorbedSums(const CellTable& cells, const std::vector<std::size_t>& blockOfCell,
                        const std::vector<std::size_t>& levelOfCell, std::size_t levels) {
  std::size_t blocks = 0;
  for (const std::size_t b : blockOfCell) blocks = std::max(blocks, b + 1);
  std::vector<std::vector<std::size_t>> cellsOf(blocks);
  for (std::size_t c = 0; c < cells.CellCount(); ++c) cellsOf[blockOfCell[c]].push_back(c);
  const std::size_t p = levels;
  const std::size_t w = p + 1;
  // Bordered by Q, with 0 in the corner: the sweep leaves −Qᵀ C⁻ Q there.
  std::vector<Extended> m(w * w, 0);
  for (const auto& members : cellsOf) {
    Extended n = 0, total = 0;
    for (const std::size_t c : members) {
      n += static_cast<Extended>(cells.Count(c));
      total += cells.CentredTotal(c);
    }
    // A block number without records would divide by zero below and has nothing to add.
    if (n <= 0) continue;
    for (const std::size_t a : members) {
      const auto na = static_cast<Extended>(cells.Count(a));
      const std::size_t la = levelOfCell[a];
      m[la * w + la] += na;
      const Extended q = cells.CentredTotal(a) - na * total / n;
      m[la * w + p] += q;
      m[p * w + la] += q;
      for (const std::size_t b : members) {
        // This also runs for b equal to a, so a level alone in its block gets n − n²/n = 0 on the
        // diagonal: such a block tells nothing about the level.
        m[la * w + levelOfCell[b]] -= na * static_cast<Extended>(cells.Count(b)) / n;
      }
    }
  }
  // Symmetric elimination on the lower triangle (a sixth of a full sweep): only the
  // corner's Schur complement and the rank are wanted. A pivot the columns before
  // it leave below kAliasTolerance of its own square is a level the blocks and the
  // other levels already span.
  std::vector<Extended> scale(p);
  // Taken before any elimination, since the pivots shrink as the columns before them are removed.
  for (std::size_t k = 0; k < p; ++k) scale[k] = m[k * w + k];
  SourceSums out;
  for (std::size_t k = 0; k < p; ++k) {
    const Extended d = m[k * w + k];
    if (!(d > kAliasTolerance * scale[k])) continue;
    ++out.gl;
    for (std::size_t i = k + 1; i < w; ++i) {
      const Extended f = m[i * w + k] / d;
      if (f == 0) continue;
      Extended* mi = &m[i * w];
      // Column k itself is not changed here, so m[j * w + k] still holds the values that f was
      // formed from. Entries above the diagonal go stale and are not read again.
      for (std::size_t j = k + 1; j <= i; ++j) mi[j] -= f * m[j * w + k];
    }
  }
  // Rounding can leave the corner slightly positive, which would give a negative sum of squares.
  out.sq = out.gl > 0 ? std::max<Extended>(-m[p * w + p], 0) : Extended{0};
  return out;
}

// Goes through the records because squares and cross products inside a cell cannot be recovered
// from the cell's totals. Without a covariate only responseSquares is filled and the covariate
// vectors stay empty.
CellSums SumCells(const WorkingData& data, const Response& response, const CellTable& cells,
                  const std::vector<std::uint32_t>& cellOf,
                  std::optional<std::size_t> covariateColumn) {
  CellSums out;
  const Extended shift = response.Shift();
  const std::size_t n = response.RecordCount();
  for (std::size_t r = 0; r < n; ++r) {
    if (!response.Enters(r)) continue;
    const Extended d = response.Value(r) - shift;
    out.responseSquares += d * d;
  }
  if (!covariateColumn) return out;
  out.hasCovariate = true;
  const std::vector<double>& x = data.Data().Numbers(*covariateColumn);
  // The mean in two passes, the second correcting the first by its deviations.
  Extended sum = 0;
  std::size_t count = 0;
  for (std::size_t r = 0; r < n; ++r) {
    if (!response.Enters(r)) continue;
    sum += x[r];
    ++count;
  }
  Extended mean = count > 0 ? sum / static_cast<Extended>(count) : Extended{0};
  Extended correction = 0;
  for (std::size_t r = 0; r < n; ++r) {
    if (response.Enters(r)) correction += static_cast<Extended>(x[r]) - mean;
  }
  if (count > 0) mean += correction / static_cast<Extended>(count);
  out.covariateMean = mean;
  out.covariateTotal.assign(cells.CellCount(), 0);
  out.crossTotal.assign(cells.CellCount(), 0);
  for (std::size_t r = 0; r < n; ++r) {
    // A record without a cell has no index into the per-cell vectors, so it must be passed over
    // before they are touched.
    if (!response.Enters(r) || cellOf[r] == kNoCell) continue;
    const Extended dx = static_cast<Extended>(x[r]) - mean;
    const Extended dy = response.Value(r) - shift;
    out.covariateTotal[cellOf[r]] += dx;
    out.crossTotal[cellOf[r]] += dx * dy;
    out.covariateSquares += dx * dx;
  }
  return out;
}

std::size_t LeastSquaresFit::PositionOf(std::size_t column) const {
  std::size_t p = 0;
  while (p < layout.columns.size() && layout.columns[p] != column) ++p;
  return p;
}

// On the early return the layout and cells are filled, but model is null and sumsOut is not
// written, so callers must look at unavailable or model first. The model keeps a reference to
// fit->cells: the cells must be in place before it is built, and the fit must not be moved out of
// its heap object while the model is used.
std::unique_ptr<LeastSquaresFit> FitLeastSquares(const AnovaRequest& request,
                                                 const WorkingData& data, const Response& response,
                                                 std::optional<std::size_t> covariateColumn,
                                                 CellSums* sumsOut) {
  auto fit = std::make_unique<LeastSquaresFit>();
  fit->layout = LayoutOf(request, data);
  fit->cells = data.Cells(fit->layout.columns, response);
  fit->covariate = covariateColumn.has_value();
  const std::size_t parameters = ParameterCountOf(fit->cells, fit->layout.terms, fit->covariate);
  if (parameters > kMaxModelParameters) {
    fit->unavailable = "sem cálculo (o modelo tem " + std::to_string(parameters) +
                       " parâmetros, acima do limite de " + std::to_string(kMaxModelParameters) +
                       ")";
    return fit;
  }
  const std::vector<std::uint32_t> cellOf =
      CellOfRecords(data, fit->layout.columns, response, fit->cells);
  CellSums sums = SumCells(data, response, fit->cells, cellOf, covariateColumn);
  fit->model = std::make_unique<LeastSquaresModel>(fit->cells, fit->layout.terms, sums);
  // Moved only after the model is built; the constructor reads the sums and keeps no reference to
  // them.
  if (sumsOut != nullptr) *sumsOut = std::move(sums);
  return fit;
}

// With 4 treatments, 3 replicates and 6 blocks that occur, the count is 1 + 4 + 3 + 6 = 14, or 15
// with a covariate. Redundant columns are counted as well, because the matrix is sized by them.
std::size_t ParameterCountOf(const CellTable& cells,
                             const std::vector<std::vector<std::size_t>>& terms, bool covariate) {
  std::size_t count = covariate ? 2 : 1;
  for (const auto& term : terms) count += cells.Collapse(term).CellCount();
  return count;
}

LeastSquaresModel::LeastSquaresModel(const CellTable& cells,
                                     std::vector<std::vector<std::size_t>> terms,
                                     const CellSums& sums)
    : LeastSquaresModel(cells, std::move(terms), sums, std::nullopt) {}

// The covariate's entry stays 0. Cells with 3 and 2 records give 5 for the intercept, and 5 for a
// level that both share.
std::vector<Extended> LeastSquaresModel::CountsOfCells(
    const std::vector<std::size_t>& cellIndices) const {
  std::vector<Extended> out(columns_, 0);
  for (const std::size_t c : cellIndices) {
    const auto n = static_cast<Extended>(cells_.Count(c));
    out[0] += n;
    for (std::size_t t = 0; t < terms_.size(); ++t) out[termColumns_[t][c]] += n;
  }
  return out;
}

// Three treatments and two replicates without a covariate take column 0 for the intercept, 1 to 3
// and 4 to 5 for the lines, so columns_ is 6; a covariate takes column 1 and moves the lines up by
// one. Column 0 is the intercept's, which lets covariateColumn_ == 0 mean that there is no
// covariate.
LeastSquaresModel::LeastSquaresModel(const CellTable& cells,
                                     std::vector<std::vector<std::size_t>> terms,
                                     const CellSums& sums, std::optional<RandomLine> random)
    : cells_(cells), terms_(std::move(terms)), shift_(cells.Shift()), random_(random) {
  std::size_t next = 1;
  if (sums.hasCovariate) covariateColumn_ = next++;
  // Each line's columns are its level combinations that occur, numbered by the
  // partition of the cells; a combination's codes are read from its first cell.
  termColumns_.resize(terms_.size());
  codesOfColumn_.resize(terms_.size());
  for (std::size_t t = 0; t < terms_.size(); ++t) {
    const CellPartition line = PartitionOfCells(cells_, terms_[t]);
    termFirst_.push_back(next);
    termCount_.push_back(line.count);
    codesOfColumn_[t].resize(line.count);
    termColumns_[t].resize(cells_.CellCount());
    for (std::size_t c = 0; c < cells_.CellCount(); ++c) {
      termColumns_[t][c] = next + line.group[c];
      std::vector<std::uint32_t>& codes = codesOfColumn_[t][line.group[c]];
      if (codes.empty()) {
        for (const std::size_t position : terms_[t]) codes.push_back(cells_.LevelCode(c, position));
      }
    }
    next += line.count;
  }
  columns_ = next;

  // The normal equations, bordered by the response: [[XᵀWX, Xᵀy], [yᵀX, yᵀy]].
  const std::size_t w = columns_ + 1;
  const std::size_t y = columns_;
  std::vector<Extended> m(w * w, 0);
  std::vector<std::size_t> active;
  // A cell's records share the same indicators, so each pair of its active columns gains the
  // cell's count, and each active column gains its total in the border.
  for (std::size_t c = 0; c < cells_.CellCount(); ++c) {
    active.assign(1, 0);
    for (std::size_t t = 0; t < terms_.size(); ++t) active.push_back(termColumns_[t][c]);
    const auto n = static_cast<Extended>(cells_.Count(c));
    const Extended total = cells_.CentredTotal(c);
    for (const std::size_t i : active) {
      for (const std::size_t j : active) m[i * w + j] += n;
      m[i * w + y] += total;
      m[y * w + i] += total;
      if (covariateColumn_ != 0) {
        m[i * w + covariateColumn_] += sums.covariateTotal[c];
        m[covariateColumn_ * w + i] += sums.covariateTotal[c];
      }
    }
    if (covariateColumn_ != 0) {
      m[covariateColumn_ * w + y] += sums.crossTotal[c];
      m[y * w + covariateColumn_] += sums.crossTotal[c];
    }
  }
  if (covariateColumn_ != 0) m[covariateColumn_ * w + covariateColumn_] = sums.covariateSquares;
  // The corner comes from the records, so the residual left there after the sweep includes the
  // scatter inside cells.
  m[y * w + y] = sums.responseSquares;
  if (random_) {
    const std::size_t t = random_->line;
    for (std::size_t k = termFirst_[t]; k < termFirst_[t] + termCount_[t]; ++k) {
      // A ratio of 0.5 adds 2 to each diagonal, pulling the line's effects towards zero; a large
      // ratio adds almost nothing and the line behaves nearly as fixed. The ratio must be
      // positive. The residual sum of squares then includes this penalty as well.
      m[k * w + k] += 1 / random_->ratio;
    }
  }
  // Copied after the random line's term is added and before the sweep overwrites m, because
  // Estimable multiplies this matrix by the inverse obtained from it, and the sweep takes its
  // pivot scales from its diagonal.
  normal_.assign(columns_ * columns_, 0);
  for (std::size_t i = 0; i < columns_; ++i) {
    for (std::size_t j = 0; j < columns_; ++j) normal_[i * columns_ + j] = m[i * w + j];
  }

  // The sweep, column by column in order: the residual sum of squares after each
  // group of columns gives the sequential sums.
  aliased_.assign(columns_, true);
  const auto sweep = [&](std::size_t k) {
    if (!SweepColumn(m, w, k, normal_[k * columns_ + k])) return false;
    aliased_[k] = false;
    ++rank_;
    return true;
  };
  sweep(0);
  if (covariateColumn_ != 0) sweep(covariateColumn_);
  // The corner now holds what the intercept and covariate leave. If it is 100 here and 60 once a
  // line's columns are swept, two of them successfully, that line gets gl = 2 and sq = 40.
  Extended before = m[y * w + y];
  for (std::size_t t = 0; t < terms_.size(); ++t) {
    SourceSums s;
    for (std::size_t k = termFirst_[t]; k < termFirst_[t] + termCount_[t]; ++k) {
      if (sweep(k)) ++s.gl;
    }
    const Extended now = m[y * w + y];
    s.sq = s.gl > 0 ? std::max<Extended>(before - now, 0) : Extended{0};
    sequential_.push_back(s);
    before = now;
  }
  residual_ = std::max<Extended>(m[y * w + y], 0);
  swept_.assign(columns_ * columns_, 0);
  beta_.assign(columns_, 0);
  for (std::size_t i = 0; i < columns_; ++i) {
    if (aliased_[i]) continue;
    beta_[i] = m[i * w + y];
    for (std::size_t j = 0; j < columns_; ++j) {
      if (!aliased_[j]) swept_[i * columns_ + j] = m[i * w + j];
    }
  }
  // The covariate is swept before the lines, so its own pivot can pass even when the lines span
  // it; the aliasing then falls on a line's column. Being unaliased is therefore not enough, and
  // the coefficient alone has to be tested for estimability.
  if (covariateColumn_ != 0 && !aliased_[covariateColumn_]) {
    std::vector<Extended> unit(columns_, 0);
    unit[covariateColumn_] = 1;
    covariateFitted_ = Estimable(unit);
  }
}

// Unswept columns have zero rows and columns in swept_, so their entries in v do not count and
// their entries in the result are 0.
std::vector<Extended> LeastSquaresModel::Inverse(const std::vector<Extended>& v) const {
  std::vector<Extended> out(columns_, 0);
  for (std::size_t i = 0; i < columns_; ++i) {
    if (aliased_[i]) continue;
    const Extended* gi = &swept_[i * columns_];
    Extended s = 0;
    for (std::size_t j = 0; j < columns_; ++j) s += gi[j] * v[j];
    out[i] = s;
  }
  return out;
}

Extended LeastSquaresModel::CovariateCoefficient() const {
  return covariateColumn_ == 0 ? Extended{0} : beta_[covariateColumn_];
}

Extended LeastSquaresModel::CovariateVarianceFactor() const {
  return covariateColumn_ == 0 ? Extended{0}
                               : swept_[covariateColumn_ * columns_ + covariateColumn_];
}

// For one treatment in a model with two replicates, the treatment's column gets 1 and each
// replicate's 0.5, whatever their record counts. A line holding none of the given factors has all
// its combinations agree, and empty codes average every fixed line.
std::optional<std::vector<Extended>> LeastSquaresModel::MeanFunction(
    const std::vector<std::pair<std::size_t, std::uint32_t>>& codes) const {
  std::vector<Extended> f(columns_, 0);
  f[0] = 1;  // the covariate stays at its mean, the origin of its column
  for (std::size_t t = 0; t < terms_.size(); ++t) {
    if (random_ && random_->line == t) continue;
    const std::vector<std::size_t>& positions = terms_[t];
    std::vector<std::size_t> agreeing;
    for (std::size_t g = 0; g < codesOfColumn_[t].size(); ++g) {
      bool agrees = true;
      for (const auto& [position, code] : codes) {
        for (std::size_t i = 0; i < positions.size(); ++i) {
          if (positions[i] == position && codesOfColumn_[t][g][i] != code) agrees = false;
        }
      }
      if (agrees) agreeing.push_back(termFirst_[t] + g);
    }
    if (agreeing.empty()) return std::nullopt;
    const Extended share = 1 / static_cast<Extended>(agreeing.size());
    for (const std::size_t column : agreeing) f[column] += share;
  }
  return f;
}

// With two levels of one record each, the second level's column is aliased. Level one's effect
// alone, (0, 1, 0), comes back as (0, 1, −1) and is refused; its mean, (1, 1, 0), comes back
// unchanged. The tolerance is relative to the largest coefficient, but never to less than 1.
bool LeastSquaresModel::Estimable(const std::vector<Extended>& function) const {
  // Estimable when XᵀWX G f gives f back.
  const std::vector<Extended> g = Inverse(function);
  Extended scale = 1;
  for (const Extended v : function) scale = std::max(scale, std::fabs(v));
  for (std::size_t i = 0; i < columns_; ++i) {
    const Extended* ai = &normal_[i * columns_];
    Extended s = 0;
    for (std::size_t j = 0; j < columns_; ++j) s += ai[j] * g[j];
    if (std::fabs(s - function[i]) > 1e-8L * scale) return false;
  }
  return true;
}

// One level combination that fails makes the whole result not estimable, with empty vectors. G f
// is computed once per mean, so each covariance costs a single dot product. The variance of a
// difference is σ² times cov[i,i] + cov[j,j] − 2·cov[i,j].
LeastSquaresModel::Means LeastSquaresModel::MeansOf(
    const std::vector<std::vector<std::pair<std::size_t, std::uint32_t>>>& levels) const {
  Means out;
  const std::size_t k = levels.size();
  std::vector<std::vector<Extended>> functions;
  std::vector<std::vector<Extended>> inverse;
  for (const auto& codes : levels) {
    auto f = MeanFunction(codes);
    if (!f || !Estimable(*f)) return out;
    inverse.push_back(Inverse(*f));
    functions.push_back(std::move(*f));
  }
  out.estimable = true;
  out.means.resize(k);
  out.covariance.assign(k * k, 0);
  for (std::size_t i = 0; i < k; ++i) {
    out.means[i] = Estimate(functions[i]);
    for (std::size_t j = 0; j <= i; ++j) {
      Extended s = 0;
      for (std::size_t c = 0; c < columns_; ++c) s += functions[i][c] * inverse[j][c];
      out.covariance[i * k + j] = s;
      out.covariance[j * k + i] = s;
    }
  }
  return out;
}

Extended LeastSquaresModel::Estimate(const std::vector<Extended>& function) const {
  // The fit is made on responses less shift_, so it returns through the intercept's coefficient:
  // with a shift of 100 and a fitted 3, a mean gives 103, while a contrast, whose intercept
  // coefficient is 0, gains no shift.
  Extended s = function[0] * shift_;
  for (std::size_t i = 0; i < columns_; ++i) s += function[i] * beta_[i];
  return s;
}

// Meaningful for estimable functions, for which the result does not depend on which columns were
// left unswept. Passing the same function twice gives the factor of its variance.
Extended LeastSquaresModel::VarianceFactor(const std::vector<Extended>& a,
                                           const std::vector<Extended>& b) const {
  const std::vector<Extended> g = Inverse(b);
  Extended s = 0;
  for (std::size_t i = 0; i < columns_; ++i) s += a[i] * g[i];
  return s;
}

}  // namespace ondrel::anova
