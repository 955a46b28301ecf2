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

namespace {

// Polynomials of degree < q over the residues modulo p, as codes a0 + a1*p + ...
int DigitSum(int a, int b, int p, int q) {
  int code = 0;
  int place = 1;
  for (int i = 0; i < q; ++i, a /= p, b /= p, place *= p) code += (a % p + b % p) % p * place;
  return code;
}

}  // namespace

int SmallField::Add(int a, int b) const {
  return q_ == 1 ? (a + b) % k_ : DigitSum(a, b, p_, q_);
}

int SmallField::Multiply(int a, int b) const {
  if (q_ == 1) return static_cast<int>(static_cast<long long>(a) * b % k_);
  if (a == 0 || b == 0) return 0;
  const auto e =
      (logOf_[static_cast<std::size_t>(a)] + logOf_[static_cast<std::size_t>(b)]) % (k_ - 1);
  return powers_[static_cast<std::size_t>(e)];
}

std::optional<SmallField> SmallField::Make(int k) {
  const auto power = AsPrimePower(k);
  if (!power) return std::nullopt;
  const int p = power->p;
  const int q = power->q;
  SmallField f(k, p, q);
  if (q == 1) {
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
  // The monic modulus x^q + c(q-1)*x^(q-1) + ... + c0, so x^q = -(c0 + c1*x + ...):
  // the first one (lower coefficients counted up as a code, c0 != 0) under which x
  // has order k - 1, which makes the quotient a field with x primitive.
  auto digits = [&](int code) {
    std::vector<int> d(static_cast<std::size_t>(q));
    for (auto& v : d) {
      v = code % p;
      code /= p;
    }
    return d;
  };
  auto codeOf = [&](const std::vector<int>& d) {
    int code = 0;
    for (auto it = d.rbegin(); it != d.rend(); ++it) code = code * p + *it;
    return code;
  };
  for (int modulus = 1; modulus < k && f.powers_.empty(); ++modulus) {
    const auto c = digits(modulus);
    if (c[0] == 0) continue;
    std::vector<int> x(static_cast<std::size_t>(q), 0);
    x[0] = 1;
    std::vector<int> listed;
    std::vector<bool> seen(static_cast<std::size_t>(k), false);
    bool primitive = true;
    for (int e = 0; e < k - 1 && primitive; ++e) {
      const int code = codeOf(x);
      primitive = !seen[static_cast<std::size_t>(code)];
      seen[static_cast<std::size_t>(code)] = true;
      listed.push_back(code);
      // Times x: shift up, then fold the top coefficient back with -c.
      const int top = x.back();
      for (std::size_t i = x.size() - 1; i > 0; --i) x[i] = x[i - 1];
      x[0] = 0;
      for (std::size_t i = 0; i < x.size(); ++i) x[i] = ((x[i] - top * c[i]) % p + p) % p;
    }
    if (primitive && codeOf(x) == 1) f.powers_ = std::move(listed);
  }
  if (f.powers_.empty()) return std::nullopt;  // a primitive polynomial always exists
  f.logOf_.assign(static_cast<std::size_t>(k), 0);
  for (int e = 0; e < k - 1; ++e) {
    f.logOf_[static_cast<std::size_t>(f.powers_[static_cast<std::size_t>(e)])] = e;
  }
  f.listing_ = {0};
  f.listing_.insert(f.listing_.end(), f.powers_.begin(), f.powers_.end());
  return f;
}

}  // namespace ondrel::designs
