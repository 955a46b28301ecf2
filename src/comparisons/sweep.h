#pragma once

// The sweep of a symmetric cross-product matrix kept in its upper triangle, with a
// sign per index (+1 not yet swept, -1 swept) and a collinearity flag per index.
// Sweeping the intercept and the terms in order, one by one, yields after each
// step the estimates, the diagonal of (X'X)^-1 and the residual sum of squares of
// the model fitted so far: the sequential (type I) fit.

#include <cstddef>
#include <vector>

#include "core/extended.h"

namespace ondrel::comparisons {

class SweepMatrix {
 public:
  // Pivots below this (after rounding to double) mark their index collinear.
  static constexpr double kTolerance = 1e-13;

  explicit SweepMatrix(std::size_t size);

  std::size_t Size() const { return size_; }
  // Element (i, j) of the upper triangle; i <= j.
  Extended& At(std::size_t i, std::size_t j) { return m_[i * size_ + j]; }
  Extended At(std::size_t i, std::size_t j) const { return m_[i * size_ + j]; }

  // Adds z·zᵀ (z of length Size()) to the upper triangle.
  void AddOuterProduct(const std::vector<Extended>& z);

  // Sweeps index m. A pivot below kTolerance on an index not yet swept flags the
  // index collinear and leaves the matrix as it was; returns false then.
  bool Sweep(std::size_t m);

  bool Collinear(std::size_t m) const { return collinear_[m] != 0; }
  int Sign(std::size_t m) const { return sign_[m]; }

 private:
  std::size_t size_;
  std::vector<Extended> m_;
  std::vector<int> sign_;
  std::vector<char> collinear_;
};

}  // namespace ondrel::comparisons
