#include "regression/least_squares.h"

#include <algorithm>
#include <cmath>

namespace ondrel::regression {
namespace {

constexpr std::size_t kBlock = 64;

// Folds `rows` rows of w (row-major, m columns) into the triangular r by Householder
// reflections: the reflector of column j acts on r's row j and the block's rows
// only, since r's rows below j are already zero in column j.
void FoldBlock(std::vector<Extended>& r, std::vector<Extended>& w, std::size_t rows,
               std::size_t m) {
  for (std::size_t j = 0; j < m; ++j) {
    Extended sigma = 0;
    for (std::size_t i = 0; i < rows; ++i) sigma += w[i * m + j] * w[i * m + j];
    if (sigma == 0) continue;
    const Extended alpha = r[j * m + j];
    const Extended norm = std::sqrt(alpha * alpha + sigma);
    const Extended beta = alpha > 0 ? -norm : norm;
    const Extended scale = 1 / (alpha - beta);
    const Extended tau = (beta - alpha) / beta;
    for (std::size_t i = 0; i < rows; ++i) w[i * m + j] *= scale;  // v, with v0 = 1
    r[j * m + j] = beta;
    for (std::size_t k = j + 1; k < m; ++k) {
      Extended s = r[j * m + k];
      for (std::size_t i = 0; i < rows; ++i) s += w[i * m + j] * w[i * m + k];
      s *= tau;
      r[j * m + k] -= s;
      for (std::size_t i = 0; i < rows; ++i) w[i * m + k] -= s * w[i * m + j];
    }
  }
}

// Cross-products of the shifted rows, then their Cholesky factor. Forming X'X squares
// the condition number, so this faster route is taken only for large tables and its
// factor is kept only when every column keeps at least this share of its corrected sum
// of squares after the columns before it (then long double leaves more than twelve
// digits); otherwise the table is read again by Householder reflections.
constexpr Extended kCrossProductMinimumShare = 1e-6L;
// Records x columns^2 above which the cross-product route is tried first.
constexpr double kCrossProductWork = 2e7;

bool CholeskyFactor(std::vector<Extended>& s, std::size_t m, std::vector<Extended>& r) {
  r.assign(m * m, 0);
  for (std::size_t k = 0; k < m; ++k) {
    Extended d = s[k * m + k];
    for (std::size_t i = 0; i < k; ++i) d -= r[i * m + k] * r[i * m + k];
    if (!(d > 0)) continue;  // an exactly dependent column: its row stays zero
    const Extended rkk = std::sqrt(d);
    r[k * m + k] = rkk;
    for (std::size_t j = k + 1; j < m; ++j) {
      Extended v = s[k * m + j];
      for (std::size_t i = 0; i < k; ++i) v -= r[i * m + k] * r[i * m + j];
      r[k * m + j] = v / rkk;
    }
  }
  for (std::size_t k = 1; k < m; ++k) {
    Extended corrected = 0;
    for (std::size_t i = 1; i <= k; ++i) corrected += r[i * m + k] * r[i * m + k];
    if (corrected == 0) continue;  // a constant column: exactly zero once shifted
    if (r[k * m + k] * r[k * m + k] < kCrossProductMinimumShare * corrected) return false;
  }
  return true;
}

}  // namespace

FactorResult BuildFactor(const Table& table, const std::vector<ModelTerm>& terms,
                         std::size_t response, FactorRoute route, const Progress& progress) {
  FactorResult out;
  DataFactor& f = out.factor;
  f.m = terms.size() + 2;
  const std::size_t m = f.m;
  f.shift.assign(m, 0);
  bool first = true;
  std::vector<Extended> row(m, 0);
  auto shifted = [&](const Extended* z) {
    if (first) {
      for (std::size_t j = 1; j < m; ++j) f.shift[j] = z[j];
      first = false;
    }
    row[0] = 1;
    for (std::size_t j = 1; j < m; ++j) row[j] = z[j] - f.shift[j];
  };

  const double work = static_cast<double>(table.RecordCount()) * static_cast<double>(m * m);
  if (route == FactorRoute::kCrossProductsFirst ||
      (route == FactorRoute::kBySize && work > kCrossProductWork)) {
    // Rows are gathered column by column in blocks so that each cross-product is
    // summed in a register over the block: storing an 80-bit value is the slow part.
    std::vector<Extended> s(m * m, 0);
    constexpr std::size_t kRows = 16;
    std::vector<Extended> columns(m * kRows, 0);
    std::size_t filled = 0;
    auto flush = [&] {
      for (std::size_t i = 0; i < m; ++i) {
        const Extended* ci = columns.data() + i * kRows;
        std::size_t j = i;
        for (; j + 4 <= m; j += 4) {  // four sums share each load of column i
          const Extended* c0 = columns.data() + j * kRows;
          Extended a0 = 0, a1 = 0, a2 = 0, a3 = 0;
          for (std::size_t r = 0; r < filled; ++r) {
            const Extended v = ci[r];
            a0 += v * c0[r];
            a1 += v * c0[kRows + r];
            a2 += v * c0[2 * kRows + r];
            a3 += v * c0[3 * kRows + r];
          }
          s[i * m + j] += a0;
          s[i * m + j + 1] += a1;
          s[i * m + j + 2] += a2;
          s[i * m + j + 3] += a3;
        }
        for (; j < m; ++j) {
          const Extended* cj = columns.data() + j * kRows;
          Extended acc = 0;
          for (std::size_t r = 0; r < filled; ++r) acc += ci[r] * cj[r];
          s[i * m + j] += acc;
        }
      }
      filled = 0;
    };
    const RowWalk walk = WalkRows(
        table, terms, response,
        [&](std::size_t, const Extended* z) {
          shifted(z);
          for (std::size_t i = 0; i < m; ++i) columns[i * kRows + filled] = row[i];
          if (++filled == kRows) flush();
        },
        progress);
    if (filled > 0) flush();
    if (!walk.error.empty()) {
      out.message = walk.error;
      return out;
    }
    f.n = walk.used;
    f.skipped = walk.skipped;
    f.notFinite = walk.notFinite;
    if (CholeskyFactor(s, m, f.r)) {
      f.fromCrossProducts = true;
      out.ok = true;
      return out;
    }
  }

  f.r.assign(m * m, 0);
  first = true;
  std::vector<Extended> block(kBlock * m, 0);
  std::size_t rows = 0;
  const RowWalk walk = WalkRows(
      table, terms, response,
      [&](std::size_t, const Extended* z) {
        shifted(z);
        std::copy(row.begin(), row.end(), block.begin() + static_cast<long>(rows * m));
        if (++rows == kBlock) {
          FoldBlock(f.r, block, rows, m);
          rows = 0;
        }
      },
      progress);
  if (!walk.error.empty()) {
    out.message = walk.error;
    return out;
  }
  if (rows > 0) FoldBlock(f.r, block, rows, m);
  f.n = walk.used;
  f.skipped = walk.skipped;
  f.notFinite = walk.notFinite;
  out.ok = true;
  return out;
}

Fit FitSubset(const DataFactor& factor, const std::vector<std::size_t>& terms) {
  const std::size_t m = factor.m;
  const std::size_t q = terms.size();
  const std::size_t cols = q + 2;  // intercept, terms, response
  std::vector<std::size_t> source{0};
  for (const std::size_t t : terms) source.push_back(t + 1);
  source.push_back(m - 1);

  Fit fit;
  fit.terms = terms;
  fit.n = factor.n;
  fit.shift.resize(cols);
  for (std::size_t j = 0; j < cols; ++j) fit.shift[j] = factor.shift[source[j]];

  // a = R_full[:, source], m rows by cols columns.
  std::vector<Extended> a(m * cols);
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = 0; j < cols; ++j) a[i * cols + j] = factor.R(i, source[j]);
  }
  // Cross-products of the shifted columns, for X'X and the sums of the response.
  std::vector<Extended> s(cols * cols, 0);
  for (std::size_t i = 0; i < cols; ++i) {
    for (std::size_t j = i; j < cols; ++j) {
      Extended v = 0;
      for (std::size_t k = 0; k <= std::min(i, j); ++k) v += a[k * cols + i] * a[k * cols + j];
      s[i * cols + j] = s[j * cols + i] = v;
    }
  }
  fit.corrSS.assign(q + 1, 0);
  fit.corrSS[0] = static_cast<Extended>(factor.n);
  for (std::size_t j = 1; j <= q; ++j) {
    Extended v = 0;
    for (std::size_t k = 1; k < m; ++k) v += a[k * cols + j] * a[k * cols + j];
    fit.corrSS[j] = v;
  }

  // Householder QR of a in pivot order; a singular column gets no reflector.
  fit.singular.assign(q + 1, false);
  std::vector<std::size_t> rowOf(q + 1, 0);      // rank position of each pivot
  std::vector<std::size_t> rankAfter(q + 1, 0);  // rows used after pivot k
  std::size_t rk = 0;
  for (std::size_t j = 0; j <= q; ++j) {
    Extended sigma = 0;
    for (std::size_t i = rk; i < m; ++i) sigma += a[i * cols + j] * a[i * cols + j];
    const bool singular =
        rk >= m || fit.corrSS[j] <= 0 || sigma <= kSingularTolerance * fit.corrSS[j];
    if (singular) {
      fit.singular[j] = true;
      rankAfter[j] = rk;
      continue;
    }
    const Extended alpha = a[rk * cols + j];
    const Extended norm = std::sqrt(sigma);
    const Extended beta = alpha > 0 ? -norm : norm;
    const Extended denom = alpha - beta;
    if (denom != 0) {
      const Extended tau = (beta - alpha) / beta;
      for (std::size_t i = rk + 1; i < m; ++i) a[i * cols + j] /= denom;
      for (std::size_t k = j + 1; k < cols; ++k) {
        Extended t = a[rk * cols + k];
        for (std::size_t i = rk + 1; i < m; ++i) t += a[i * cols + j] * a[i * cols + k];
        t *= tau;
        a[rk * cols + k] -= t;
        for (std::size_t i = rk + 1; i < m; ++i) a[i * cols + k] -= t * a[i * cols + j];
      }
    }
    a[rk * cols + j] = beta;
    for (std::size_t i = rk + 1; i < m; ++i) a[i * cols + j] = 0;
    rowOf[j] = rk++;
    rankAfter[j] = rk;
  }
  fit.rank = static_cast<int>(rk) - (fit.singular[0] ? 0 : 1);
  fit.dfE = static_cast<long long>(factor.n) - fit.rank - 1;

  // Residual sums of squares: after pivot k, what the response keeps below the rows
  // the pivots so far have used.
  const std::size_t y = cols - 1;
  std::vector<Extended> tail(m + 1, 0);
  for (std::size_t i = m; i-- > 0;) tail[i] = tail[i + 1] + a[i * cols + y] * a[i * cols + y];
  fit.ssres.resize(q + 1);
  for (std::size_t k = 0; k <= q; ++k) fit.ssres[k] = tail[rankAfter[k]];
  fit.sse = fit.ssres[q];

  // Back substitution in the shifted coordinates, and the inverse R^-1 R^-T.
  std::vector<std::size_t> live;
  for (std::size_t j = 0; j <= q; ++j) {
    if (!fit.singular[j]) live.push_back(j);
  }
  const std::size_t r = live.size();
  std::vector<Extended> coef(r, 0);
  for (std::size_t ii = r; ii-- > 0;) {
    Extended v = a[ii * cols + y];
    for (std::size_t jj = ii + 1; jj < r; ++jj) v -= a[ii * cols + live[jj]] * coef[jj];
    coef[ii] = v / a[ii * cols + live[ii]];
  }
  std::vector<Extended> rinv(r * r, 0);  // upper triangular
  for (std::size_t c = 0; c < r; ++c) {
    rinv[c * r + c] = 1 / a[c * cols + live[c]];
    for (std::size_t ii = c; ii-- > 0;) {
      Extended v = 0;
      for (std::size_t k = ii + 1; k <= c; ++k) v += a[ii * cols + live[k]] * rinv[k * r + c];
      rinv[ii * r + c] = -v / a[ii * cols + live[ii]];
    }
  }
  const std::size_t piv = q + 1;
  fit.bShifted.assign(piv, 0);
  fit.inverseShifted.assign(piv * piv, 0);
  for (std::size_t ii = 0; ii < r; ++ii) {
    fit.bShifted[live[ii]] = coef[ii];
    for (std::size_t jj = ii; jj < r; ++jj) {
      Extended v = 0;
      for (std::size_t k = jj; k < r; ++k) v += rinv[ii * r + k] * rinv[jj * r + k];
      fit.inverseShifted[live[ii] * piv + live[jj]] = v;
      fit.inverseShifted[live[jj] * piv + live[ii]] = v;
    }
  }

  // Back to the terms as typed: only the intercept moves (b0 = b~0 + c_y - sum c_j b_j),
  // and (X'X)^-1 = T (X~'X~)^-1 T' with T = [[1, -c'], [0, I]].
  fit.b = fit.bShifted;
  Extended b0 = fit.bShifted[0] + fit.shift[y];
  for (std::size_t j = 1; j <= q; ++j) b0 -= fit.shift[j] * fit.bShifted[j];
  if (!fit.singular[0]) fit.b[0] = b0;
  fit.inverse = fit.inverseShifted;
  if (!fit.singular[0]) {
    // Row 0 of T * Inv: Inv[0][k] - sum_j c_j Inv[j][k].
    std::vector<Extended> row0(piv, 0);
    for (std::size_t k = 0; k < piv; ++k) {
      Extended v = fit.inverseShifted[k];
      for (std::size_t j = 1; j <= q; ++j) v -= fit.shift[j] * fit.inverseShifted[j * piv + k];
      row0[k] = v;
    }
    Extended v00 = row0[0];
    for (std::size_t j = 1; j <= q; ++j) v00 -= fit.shift[j] * row0[j];
    for (std::size_t k = 1; k < piv; ++k) {
      fit.inverse[k] = row0[k];
      fit.inverse[k * piv] = row0[k];
    }
    fit.inverse[0] = v00;
  }

  // X'X of the unshifted terms: S~ij + c_i S~0j + c_j S~0i + c_i c_j n.
  const Extended n = static_cast<Extended>(factor.n);
  fit.xtx.assign(piv * piv, 0);
  for (std::size_t i = 0; i < piv; ++i) {
    for (std::size_t j = 0; j < piv; ++j) {
      const Extended ci = i == 0 ? 0 : fit.shift[i];
      const Extended cj = j == 0 ? 0 : fit.shift[j];
      fit.xtx[i * piv + j] = s[i * cols + j] + ci * s[j] + cj * s[i] + ci * cj * n;  // s[k] = S~0k
    }
  }
  const Extended cy = fit.shift[y];
  fit.sumY = s[y] + n * cy;
  fit.sumY2 = s[y * cols + y] + 2 * cy * s[y] + n * cy * cy;
  return fit;
}

}  // namespace ondrel::regression
