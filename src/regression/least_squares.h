#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/extended.h"
#include "regression/design_rows.h"
#include "table/table.h"

namespace ondrel::regression {

// The triangular factor R of the augmented data matrix [1, term 1..p, response],
// every column shifted by its value in the first usable record. Any model over a
// subset of the terms is fitted from R alone (X = QR, so X_S = Q R_S), which is how
// model selection tries every candidate without reading the table again.
//
// Small tables are folded into R by Householder reflections in long double, a block of
// records at a time. Large ones first try the Cholesky factor of the long double
// cross-products (several times faster), kept only when no column is close enough to
// the earlier ones for the squared condition number to cost digits; otherwise the
// table is read again by reflections. Memory does not grow with the records.
struct DataFactor {
  std::size_t m = 0;            // p + 2
  std::size_t n = 0;            // records used
  std::size_t skipped = 0;      // records left out for an empty cell
  std::size_t notFinite = 0;    // of skipped: a cell holding NaN or an infinity
  std::vector<Extended> shift;  // m values; shift[0] = 0
  std::vector<Extended> r;      // m x m, row-major, upper triangle
  bool fromCrossProducts = false;

  Extended R(std::size_t i, std::size_t j) const { return r[i * m + j]; }
};

struct FactorResult {
  bool ok = false;
  DataFactor factor;
  std::string message;
};

enum class FactorRoute { kBySize, kCrossProductsFirst, kReflections };
FactorResult BuildFactor(const Table& table, const std::vector<ModelTerm>& terms,
                         std::size_t response, FactorRoute route = FactorRoute::kBySize,
                         const Progress& progress = {});

// A model fitted on a subset of the factor's terms (in the given order), with the
// intercept always first. Pivot 0 is the intercept and pivot k the model's k-th term.
struct Fit {
  std::vector<std::size_t> terms;  // indices into the factor's terms
  std::size_t n = 0;
  std::vector<bool> singular;   // q + 1 pivots
  int rank = 0;                 // non-singular term pivots
  long long dfE = 0;            // n - rank - 1 (may be <= 0)
  std::vector<Extended> ssres;  // q + 1: residual SS after pivots 0..k
  Extended sse = 0;
  std::vector<Extended> b;        // q + 1, 0 for singular pivots
  std::vector<Extended> inverse;  // (q + 1)^2 of (X'X)^-1, 0 rows/columns when singular
  std::vector<Extended> xtx;      // (q + 1)^2, X'X of the unshifted terms
  std::vector<Extended> corrSS;   // q + 1: corrected sum of squares of each term (0: n)
  Extended sumY = 0;
  Extended sumY2 = 0;

  // For predictions: coefficients and inverse in the shifted coordinates, which keep
  // h = z'(X'X)^-1 z free of the cancellation that far-from-zero data would cause.
  std::vector<Extended> bShifted;
  std::vector<Extended> inverseShifted;
  std::vector<Extended> shift;  // q + 2: 0, the terms' shifts, the response's

  std::size_t Pivots() const { return b.size(); }
  Extended Inverse(std::size_t i, std::size_t j) const { return inverse[i * Pivots() + j]; }
  Extended XtX(std::size_t i, std::size_t j) const { return xtx[i * Pivots() + j]; }
  // Residual mean square when dfE >= 1.
  Extended Mse() const { return sse / static_cast<Extended>(dfE); }
};

// A term is singular when the part of it not explained by the intercept and the
// earlier terms has a sum of squares below this fraction of its own corrected sum of
// squares. Relative, so that genuine terms of any scale (values around 1e-8) stay in.
// An exact linear combination leaves about 1e-38 (long double rounding, squared); a
// term kept at 1e-24 still gets its estimate to about 8 digits; the tenth power of
// the NIST Filip polynomial, the hardest genuine case we know, sits at 4e-15.
inline constexpr Extended kSingularTolerance = 1e-24L;

Fit FitSubset(const DataFactor& factor, const std::vector<std::size_t>& terms);

}  // namespace ondrel::regression
