#include "anova/least_squares_sums.h"

#include <cmath>
#include <map>

#include "anova/least_squares_model.h"
#include "anova/model_language.h"

namespace ondrel::anova {

CellPartition PartitionOfCells(const CellTable& cells, const std::vector<std::size_t>& positions) {
  CellPartition p;
  p.group.resize(cells.CellCount());
  std::map<std::vector<std::uint32_t>, std::uint32_t> ids;
  std::vector<std::uint32_t> key(positions.size());
  for (std::size_t c = 0; c < cells.CellCount(); ++c) {
    for (std::size_t i = 0; i < positions.size(); ++i) key[i] = cells.LevelCode(c, positions[i]);
    const auto [it, added] = ids.emplace(key, static_cast<std::uint32_t>(ids.size()));
    p.group[c] = it->second;
  }
  p.count = ids.size();
  return p;
}

namespace {

using Vector = std::vector<Extended>;

// A direction whose squared length falls below this share of its length before it
// was made orthogonal to the fitted space lies in that space (the term is aliased
// there). Indicator columns that are genuinely new keep a share of order 1/cells.
constexpr Extended kAliasTolerance = 1e-11L;

using Partition = CellPartition;

// True when every group of fine lies inside one group of coarse.
bool Refines(const Partition& fine, const Partition& coarse) {
  std::vector<std::int64_t> owner(fine.count, -1);
  for (std::size_t c = 0; c < fine.group.size(); ++c) {
    auto& o = owner[fine.group[c]];
    if (o < 0) {
      o = coarse.group[c];
    } else if (o != coarse.group[c]) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The fitted space of the terms so far, with the cell counts as weights: the span
// of the indicators of one partition's groups (kept implicit, so projecting onto
// it is a pass of group means) plus dense orthonormal directions orthogonal to it.
class FittedSpace {
 public:
  explicit FittedSpace(const CellTable& cells) : weight_(cells.CellCount()) {
    for (std::size_t c = 0; c < weight_.size(); ++c) {
      weight_[c] = static_cast<Extended>(cells.Count(c));
    }
    groups_.group.assign(weight_.size(), 0);  // the intercept: one group
    groups_.count = weight_.empty() ? 0 : 1;
  }

  std::size_t Rank() const { return groups_.count + dense_.size(); }

  // Σ over the space's orthonormal directions of <d, y>²: the fitted sum of squares.
  Extended FittedSquares(const Vector& y) const {
    Extended ss = 0;
    std::vector<Extended> total(groups_.count, 0), w(groups_.count, 0);
    for (std::size_t c = 0; c < y.size(); ++c) {
      total[groups_.group[c]] += weight_[c] * y[c];
      w[groups_.group[c]] += weight_[c];
    }
    for (std::size_t g = 0; g < groups_.count; ++g) {
      if (w[g] > 0) ss += total[g] * total[g] / w[g];
    }
    for (const Vector& d : dense_) {
      const Extended p = Dot(d, y);
      ss += p * p;
    }
    return ss;
  }

  // The projection of v onto the space.
  Vector Project(const Vector& v) const {
    Vector out(v.size(), 0);
    std::vector<Extended> total(groups_.count, 0), w(groups_.count, 0);
    for (std::size_t c = 0; c < v.size(); ++c) {
      total[groups_.group[c]] += weight_[c] * v[c];
      w[groups_.group[c]] += weight_[c];
    }
    for (std::size_t c = 0; c < v.size(); ++c) {
      const auto g = groups_.group[c];
      if (w[g] > 0) out[c] = total[g] / w[g];
    }
    for (const Vector& d : dense_) {
      const Extended p = Dot(d, v);
      for (std::size_t c = 0; c < v.size(); ++c) out[c] += p * d[c];
    }
    return out;
  }

  // Per cell, the squared length at one record of the projection of that record's
  // unit vector: 1/(records of its group) plus the dense directions' squares.
  Vector Leverage() const {
    std::vector<Extended> w(groups_.count, 0);
    for (std::size_t c = 0; c < weight_.size(); ++c) w[groups_.group[c]] += weight_[c];
    Vector h(weight_.size(), 0);
    for (std::size_t c = 0; c < h.size(); ++c) {
      const Extended wg = w[groups_.group[c]];
      if (wg > 0) h[c] = 1 / wg;
      for (const Vector& d : dense_) h[c] += d[c] * d[c];
    }
    return h;
  }

  // Adds the span of the term's group indicators.
  void Add(const Partition& term) {
    if (Refines(groups_, term)) return;  // already inside the space
    const bool refinesGroups = Refines(term, groups_);
    const auto grow = static_cast<double>(term.count);
    const auto kept = static_cast<double>(dense_.size());
    const double costKeep = grow * (kept + grow / 2 + 1);
    const double old = static_cast<double>(refinesGroups ? 0 : groups_.count) + kept;
    const double costSwitch = old * (old / 2 + 1);
    if (costKeep <= costSwitch) {
      for (std::uint32_t l = 0; l < term.count; ++l)
        AppendIfNew(Indicator(term, l), groups_, dense_);
      return;
    }
    // Make the term's partition the implicit part and re-express the old space
    // against it: cheaper when the term has many levels and the space few directions.
    std::vector<Vector> fresh;
    if (!refinesGroups) {
      for (std::uint32_t g = 0; g < groups_.count; ++g)
        AppendIfNew(Indicator(groups_, g), term, fresh);
    }
    for (Vector& d : dense_) AppendIfNew(std::move(d), term, fresh);
    groups_ = term;
    dense_ = std::move(fresh);
  }

 private:
  Extended Dot(const Vector& a, const Vector& b) const {
    Extended s = 0;
    for (std::size_t c = 0; c < a.size(); ++c) s += weight_[c] * a[c] * b[c];
    return s;
  }

  Vector Indicator(const Partition& p, std::uint32_t g) const {
    Vector v(weight_.size(), 0);
    for (std::size_t c = 0; c < v.size(); ++c) {
      if (p.group[c] == g) v[c] = 1;
    }
    return v;
  }

  void ProjectOutGroups(Vector& v, const Partition& p) const {
    std::vector<Extended> total(p.count, 0), w(p.count, 0);
    for (std::size_t c = 0; c < v.size(); ++c) {
      total[p.group[c]] += weight_[c] * v[c];
      w[p.group[c]] += weight_[c];
    }
    for (std::size_t c = 0; c < v.size(); ++c) {
      const auto g = p.group[c];
      if (w[g] > 0) v[c] -= total[g] / w[g];
    }
  }

  // Makes v orthogonal to the partition's span and to the directions (twice, as
  // classical Gram-Schmidt needs to be exact to the precision), and appends it,
  // normalised, when it is not in their span.
  void AppendIfNew(Vector v, const Partition& p, std::vector<Vector>& directions) const {
    const Extended before = Dot(v, v);
    if (before <= 0) return;
    for (int pass = 0; pass < 2; ++pass) {
      ProjectOutGroups(v, p);
      for (const Vector& d : directions) {
        const Extended proj = Dot(d, v);
        for (std::size_t c = 0; c < v.size(); ++c) v[c] -= proj * d[c];
      }
    }
    const Extended after = Dot(v, v);
    if (!(after > kAliasTolerance * before)) return;
    const Extended scale = 1 / std::sqrt(after);
    for (Extended& x : v) x *= scale;
    directions.push_back(std::move(v));
  }

  Vector weight_;
  Partition groups_;
  std::vector<Vector> dense_;
};

namespace {

// Cell means about their weighted grand mean, from the centred totals, so that a
// large common part of the values cannot cancel the sums away.
Vector CentredMeans(const CellTable& cells) {
  const std::size_t n = cells.CellCount();
  Vector y(n);
  Extended grand = 0, total = 0;
  for (std::size_t c = 0; c < n; ++c) {
    grand += cells.CentredTotal(c);
    total += static_cast<Extended>(cells.Count(c));
  }
  if (total > 0) grand /= total;
  for (std::size_t c = 0; c < n; ++c) {
    y[c] = cells.CentredTotal(c) / static_cast<Extended>(cells.Count(c)) - grand;
  }
  return y;
}

}  // namespace

bool IsBalancedLayout(const CellTable& cells) {
  if (cells.CellCount() == 0) return true;
  for (std::size_t c = 1; c < cells.CellCount(); ++c) {
    if (cells.Count(c) != cells.Count(0)) return false;
  }
  long double combinations = 1;
  for (std::size_t f = 0; f < cells.FactorCount(); ++f) {
    combinations *= static_cast<long double>(cells.Collapse({f}).CellCount());
  }
  return combinations == static_cast<long double>(cells.CellCount());
}

std::vector<SourceSums> SequentialSums(const CellTable& cells,
                                       const std::vector<std::vector<std::size_t>>& terms) {
  std::vector<SourceSums> out(terms.size());
  const std::size_t n = cells.CellCount();
  if (n == 0) return out;
  // Blocks, then treatments (two factors): the blocks' sum is between their levels,
  // and the treatments' comes from their equations with the blocks absorbed, whose
  // size is the treatments, not the cells (dense directions over 10^4 cells of a
  // randomized block trial with lost plots cost a hundred times more).
  if (terms.size() == 2 && terms[0].size() == 1 && terms[1].size() == 1 &&
      terms[0][0] != terms[1][0]) {
    const auto number = [&](std::size_t factor, std::vector<std::size_t>& of) {
      std::map<std::uint32_t, std::size_t> ids;
      of.resize(n);
      for (std::size_t c = 0; c < n; ++c) {
        of[c] = ids.emplace(cells.LevelCode(c, factor), ids.size()).first->second;
      }
      return ids.size();
    };
    std::vector<std::size_t> block, level;
    const std::size_t blocks = number(terms[0][0], block);
    const std::size_t levels = number(terms[1][0], level);
    if (levels <= kMaxAbsorbedLevels) {
      std::vector<Extended> total(blocks, 0), count(blocks, 0);
      Extended grand = 0, records = 0;
      for (std::size_t c = 0; c < n; ++c) {
        total[block[c]] += cells.CentredTotal(c);
        count[block[c]] += static_cast<Extended>(cells.Count(c));
        grand += cells.CentredTotal(c);
        records += static_cast<Extended>(cells.Count(c));
      }
      Extended between = 0;
      for (std::size_t b = 0; b < blocks; ++b) between += total[b] * total[b] / count[b];
      out[0].gl = static_cast<long long>(blocks) - 1;
      out[0].sq =
          out[0].gl > 0 ? std::max<Extended>(between - grand * grand / records, 0) : Extended{0};
      out[1] = AbsorbedSums(cells, block, level, levels);
      return out;
    }
  }
  const Vector y = CentredMeans(cells);
  FittedSpace space(cells);
  Extended fitted = space.FittedSquares(y);
  for (std::size_t t = 0; t < terms.size(); ++t) {
    const std::size_t rank = space.Rank();
    space.Add(PartitionOfCells(cells, terms[t]));
    const Extended now = space.FittedSquares(y);
    out[t].gl = static_cast<long long>(space.Rank() - rank);
    out[t].sq = out[t].gl > 0 ? std::max<Extended>(now - fitted, 0) : Extended{0};
    fitted = now;
  }
  return out;
}

ModelLayout LayoutOf(const AnovaRequest& request, const WorkingData& data) {
  ModelLayout layout;
  // Every line but the residual, which closes the model.
  for (int j = 1; j < request.SourceCount(); ++j) {
    std::vector<std::size_t> positions;
    for (const auto& name : request.Source(j).term.AllNames()) {
      const auto column = static_cast<std::size_t>(data.ColumnOfName(name));
      std::size_t p = 0;
      while (p < layout.columns.size() && layout.columns[p] != column) ++p;
      if (p == layout.columns.size()) layout.columns.push_back(column);
      positions.push_back(p);
    }
    layout.terms.push_back(std::move(positions));
  }
  return layout;
}

SplitFit::SplitFit(const CellTable& cells, const ModelLayout& layout,
                   std::vector<std::size_t> others, std::size_t split)
    : cells_(cells),
      others_(std::move(others)),
      split_(split),
      y_(CentredMeans(cells)),
      base_(std::make_unique<FittedSpace>(cells)) {
  for (const auto& term : layout.terms) {
    bool holdsSplit = false;
    for (const std::size_t p : term) holdsSplit = holdsSplit || p == split_;
    if (!holdsSplit) base_->Add(PartitionOfCells(cells_, term));
  }
  base_->Add(PartitionOfCells(cells_, others_));
  baseFitted_ = base_->FittedSquares(y_);
}

SplitFit::~SplitFit() = default;

SourceSums SplitFit::Within(const std::vector<std::uint32_t>& otherCodes) const {
  // The combination's cells grouped by the split factor's level, every other cell in
  // one group: with the combinations already fitted, this adds just the contrasts of
  // the split factor inside the combination.
  Partition p;
  p.group.resize(cells_.CellCount());
  std::map<std::uint32_t, std::uint32_t> ids;
  for (std::size_t c = 0; c < cells_.CellCount(); ++c) {
    bool inside = true;
    for (std::size_t i = 0; i < others_.size(); ++i) {
      inside = inside && cells_.LevelCode(c, others_[i]) == otherCodes[i];
    }
    if (!inside) {
      p.group[c] = 0;
      continue;
    }
    const auto [it, added] =
        ids.emplace(cells_.LevelCode(c, split_), static_cast<std::uint32_t>(ids.size() + 1));
    p.group[c] = it->second;
  }
  p.count = ids.size() + 1;
  FittedSpace space = *base_;
  const std::size_t rank = space.Rank();
  space.Add(p);
  SourceSums out;
  out.gl = static_cast<long long>(space.Rank() - rank);
  out.sq = out.gl > 0 ? std::max<Extended>(space.FittedSquares(y_) - baseFitted_, 0) : Extended{0};
  return out;
}

CellProjector::CellProjector(const CellTable& cells,
                             const std::vector<std::vector<std::size_t>>& terms)
    : space_(std::make_unique<FittedSpace>(cells)) {
  for (const auto& term : terms) space_->Add(PartitionOfCells(cells, term));
}

CellProjector::~CellProjector() = default;

std::vector<Extended> CellProjector::Project(const std::vector<Extended>& cellMeans) const {
  return space_->Project(cellMeans);
}

std::vector<Extended> CellProjector::Leverage() const {
  return space_->Leverage();
}

CellFit FitCells(const CellTable& cells, const std::vector<std::vector<std::size_t>>& terms) {
  CellFit fit;
  if (cells.CellCount() == 0) return fit;
  const CellProjector projector(cells, terms);
  // Centred means, so that a large common part of the values is not projected.
  std::vector<Extended> centred(cells.CellCount());
  for (std::size_t c = 0; c < centred.size(); ++c) {
    centred[c] = cells.CentredTotal(c) / static_cast<Extended>(cells.Count(c));
  }
  fit.fitted = projector.Project(centred);
  for (Extended& f : fit.fitted) f += cells.Shift();
  fit.leverage = projector.Leverage();
  return fit;
}

}  // namespace ondrel::anova
