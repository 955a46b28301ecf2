#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace ondrel::designs {

// Trial division up to k/2, as the lattice construction decides primality.
bool IsPrime(int k);

// k = p^q with p prime, or nullopt.
struct PrimePower {
  int p = 0;
  int q = 0;
};
std::optional<PrimePower> AsPrimePower(int k);

// The smallest g >= 2 whose multiplicative order modulo the prime p is p - 1; 0 when
// there is none (p = 2, whose group has only the element 1).
int SmallestPrimitiveRoot(int p);

// Arithmetic of the field of k elements, k a prime power p^q. Elements are the codes
// 0..k-1: the residue itself modulo a prime; for q >= 2 the polynomial
// a0 + a1*x + ... + a(q-1)*x^(q-1) over the residues modulo p as the code
// a0 + a1*p + ... + a(q-1)*p^(q-1), reduced by the first primitive polynomial of
// degree q (coefficients counted up as such a code), so x generates the non-zero
// elements. For k = 4 that is x^2 = x + 1.
class SmallField {
 public:
  // nullopt when k is not a prime power.
  static std::optional<SmallField> Make(int k);

  int Size() const { return k_; }
  int Add(int a, int b) const;
  int Multiply(int a, int b) const;
  // The elements listed as 0, 1, then the powers g^1, g^2, ... of a primitive element
  // (all k of them, each once): g the smallest primitive root for a prime, x else.
  const std::vector<int>& Listing() const { return listing_; }

 private:
  explicit SmallField(int k, int p, int q) : k_(k), p_(p), q_(q) {}

  int k_;
  int p_;
  int q_;
  // For q >= 2: the code of x^e (e = 0..k-2) and the exponent of each non-zero code.
  std::vector<int> powers_;
  std::vector<int> logOf_;
  std::vector<int> listing_;
};

}  // namespace ondrel::designs
