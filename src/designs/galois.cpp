#include "designs/galois.h"

namespace ondrel::designs {

bool IsPrime(int k) {
  if (k < 2) return false;
  for (int d = 2; d <= k / 2; ++d) {
    if (k % d == 0) return false;
  }
  return true;
}

std::optional<PrimePower> AsPrimePower(int k) {
  if (k < 2) return std::nullopt;
  int p = 2;
  while (k % p != 0) ++p;
  int q = 0;
  int rest = k;
  while (rest % p == 0) {
    rest /= p;
    ++q;
  }
  if (rest != 1) return std::nullopt;
  return PrimePower{p, q};
}

int SmallestPrimitiveRoot(int p) {
  for (int g = 2; g < p; ++g) {
    long long x = 1;
    int order = 0;
    do {
      x = x * g % p;
      ++order;
    } while (x != 1 && order < p);
    if (order == p - 1) return g;
  }
  return 0;
}

std::optional<SmallField> SmallField::Make(int k) {
  SmallField f(k);
  const auto n = static_cast<std::size_t>(k) * static_cast<std::size_t>(k);
  f.add_.resize(n);
  f.mul_.resize(n);
  if (IsPrime(k)) {
    for (int a = 0; a < k; ++a) {
      for (int b = 0; b < k; ++b) {
        f.add_[f.Index(a, b)] = (a + b) % k;
        f.mul_[f.Index(a, b)] = a * b % k;
      }
    }
    f.listing_ = {0, 1};
    const int g = SmallestPrimitiveRoot(k);
    if (g == 0) {
      for (int l = 2; l < k; ++l) f.listing_.push_back(l);
    } else {
      long long x = 1;
      for (int l = 2; l < k; ++l) {
        x = x * g % k;
        f.listing_.push_back(static_cast<int>(x));
      }
    }
    return f;
  }
  if (k != 4) return std::nullopt;
  // GF(4) as polynomials a0 + a1*x over the residues modulo 2, reduced by x^2 = x + 1.
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) {
      f.add_[f.Index(a, b)] = a ^ b;
      const int a0 = a & 1, a1 = a >> 1, b0 = b & 1, b1 = b >> 1;
      int c0 = a0 * b0;
      int c1 = a0 * b1 + a1 * b0;
      const int c2 = a1 * b1;  // x^2 = x + 1
      c0 = (c0 + c2) % 2;
      c1 = (c1 + c2) % 2;
      f.mul_[f.Index(a, b)] = c0 + 2 * c1;
    }
  }
  f.listing_ = {0, 1, 2, 3};  // 0, 1, x, x^2 = x + 1
  return f;
}

}  // namespace ondrel::designs
