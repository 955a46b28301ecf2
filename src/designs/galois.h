#pragma once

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

// Arithmetic of a field of k elements, k a prime or 4. Elements are the codes
// 0..k-1: the residue itself modulo a prime; for k = 4 the pair (a0, a1) of residues
// modulo 2 as a0 + 2*a1, standing for a0 + a1*x with x^2 = x + 1.
class SmallField {
 public:
  // nullopt when k is neither a prime nor 4.
  static std::optional<SmallField> Make(int k);

  int Size() const { return k_; }
  int Add(int a, int b) const { return add_[Index(a, b)]; }
  int Multiply(int a, int b) const { return mul_[Index(a, b)]; }
  // The elements listed as 0, 1, then the powers g^1, g^2, ... of a primitive element
  // (all k of them, each once).
  const std::vector<int>& Listing() const { return listing_; }

 private:
  explicit SmallField(int k) : k_(k) {}
  std::size_t Index(int a, int b) const { return static_cast<std::size_t>(a * k_ + b); }

  int k_;
  std::vector<int> add_;
  std::vector<int> mul_;
  std::vector<int> listing_;
};

}  // namespace ondrel::designs
