#include "comparisons/sweep.h"

namespace ondrel::comparisons {

SweepMatrix::SweepMatrix(std::size_t size)
    : size_(size), m_(size * size, 0), sign_(size, 1), collinear_(size, 0) {}

void SweepMatrix::AddOuterProduct(const std::vector<Extended>& z) {
  for (std::size_t i = 0; i < size_; ++i) {
    for (std::size_t j = i; j < size_; ++j) At(i, j) += z[i] * z[j];
  }
}

bool SweepMatrix::Sweep(std::size_t m) {
  // The pivot is held in double precision, as the fit always did; the rest of the
  // arithmetic stays in extended precision.
  const double a = static_cast<double>(At(m, m));
  if (a < kTolerance && sign_[m] == 1) {
    collinear_[m] = 1;
    return false;
  }
  if (collinear_[m]) return false;
  const Extended pivot = a;
  const int sm = sign_[m];
  // Row m and column m as they stand before the update: b_i scales the row i
  // update, e_j the column j factor.
  std::vector<Extended> b(size_, 0), e(size_, 0);
  for (std::size_t i = 0; i < size_; ++i) {
    if (i < m) {
      b[i] = At(i, m) / pivot;
      e[i] = static_cast<Extended>(sign_[i] * sm) * At(i, m);
    } else if (i > m) {
      b[i] = static_cast<Extended>(sign_[i] * sm) * At(m, i) / pivot;
      e[i] = At(m, i);
    }
  }
  for (std::size_t i = 0; i < size_; ++i) {
    if (i == m) continue;
    for (std::size_t j = i; j < size_; ++j) {
      if (j == m) continue;
      At(i, j) -= b[i] * e[j];
    }
  }
  for (std::size_t i = 0; i < m; ++i) At(i, m) = -At(i, m) / pivot;
  for (std::size_t j = m + 1; j < size_; ++j) At(m, j) = At(m, j) / pivot;
  At(m, m) = 1 / pivot;
  sign_[m] = -sm;
  return true;
}

}  // namespace ondrel::comparisons
