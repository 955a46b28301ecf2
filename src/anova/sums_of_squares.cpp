#include "anova/sums_of_squares.h"

#include "anova/anova_request.h"
#include "core/errors.h"

namespace ondrel::anova {

std::vector<std::vector<std::size_t>> Combinations(std::size_t m, std::size_t o) {
  std::vector<std::vector<std::size_t>> out;
  if (o == 0 || o > m) return out;
  std::vector<std::size_t> c(o);
  for (std::size_t i = 0; i < o; ++i) c[i] = i;
  while (true) {
    out.push_back(c);
    std::size_t i = o;
    while (i > 0 && c[i - 1] == m - o + (i - 1)) --i;
    if (i == 0) break;
    ++c[i - 1];
    for (std::size_t k = i; k < o; ++k) c[k] = c[k - 1] + 1;
  }
  return out;
}

namespace {

// The term's sums from the cells of its factors, listed outer factors first for a
// nested term.
SourceSums SumsOfTermCells(const CellTable& cells, const Term& term) {
  const bool nested = term.kind == Term::Kind::Nested;
  SourceSums out;
  if (!nested) {
    // Cells of the whole list, then every proper subset with alternating signs.
    const std::size_t m = term.inner.size();
    out.sq = cells.SumOfSquaresBetween();
    out.gl = static_cast<long long>(cells.CellCount()) - 1;
    int sign = -1;
    for (std::size_t o = m - 1; o >= 1; --o) {
      for (const auto& subset : Combinations(m, o)) {
        const CellTable sub = cells.Collapse(subset);
        out.sq += sign * sub.SumOfSquaresBetween();
        out.gl += sign * (static_cast<long long>(sub.CellCount()) - 1);
      }
      sign = -sign;
    }
    return out;
  }
  // Nested: within the groups of the outer factors (delimited by all of them).
  const std::size_t r = term.outer.size();
  const std::size_t p = term.inner.size();
  std::size_t groups = 0;
  out.sq = cells.SumOfSquaresWithin(r, &groups);
  out.gl = static_cast<long long>(cells.CellCount()) - static_cast<long long>(groups);
  int sign = -1;
  for (std::size_t o = p - 1; o >= 1; --o) {
    for (const auto& subset : Combinations(p, o)) {
      std::vector<std::size_t> positions;
      for (std::size_t i = 0; i < r; ++i) positions.push_back(i);
      for (const std::size_t s : subset) positions.push_back(r + s);
      const CellTable sub = cells.Collapse(positions);
      std::size_t g = 0;
      out.sq += sign * sub.SumOfSquaresWithin(r, &g);
      out.gl += sign * (static_cast<long long>(sub.CellCount()) - static_cast<long long>(g));
    }
    sign = -sign;
  }
  return out;
}

}  // namespace

SourceSums SumsOfSquares(const CellTable& modelCells, const std::vector<std::size_t>& positions,
                         const Term& term) {
  if (term.inner.size() > static_cast<std::size_t>(kMaxTermFactors)) {
    throw RuntimeFault("termo com fatores demais");
  }
  // positions follow AllNames(): the inner names, then the outer ones of a nested term.
  std::vector<std::size_t> ordered;
  if (term.kind == Term::Kind::Nested) {
    ordered.assign(positions.begin() + static_cast<std::ptrdiff_t>(term.inner.size()),
                   positions.end());
    ordered.insert(ordered.end(), positions.begin(),
                   positions.begin() + static_cast<std::ptrdiff_t>(term.inner.size()));
  } else {
    ordered = positions;
  }
  return SumsOfTermCells(modelCells.Collapse(ordered), term);
}

}  // namespace ondrel::anova
