// The studentized range distribution.
//   R. E. Lund and J. R. Lund (1983), Algorithm AS 190, Probabilities and upper
//   quantiles for the studentized range, Applied Statistics 32(2), 204-210
//   (PRTRNG, and the AS 190.2 start value of QTRNG), with the program's constants:
//   VMAX 1e6 (not 120) and c1 = 0.8843 (not 0.8832) in the start value. The
//   quantile search steps down and up from the start value to bracket p and then
//   runs at most 17 secant passes.
#include "numerics/studentized_range.h"

#include <array>
#include <cmath>

#include "core/errors.h"
#include "numerics/normal.h"
#include "numerics/numerics_fault.h"
#include "numerics/student_t.h"

namespace ondrel {

namespace {

constexpr Extended kStep = 0.45L;
constexpr Extended kVMax = 1e6L;
constexpr int kJMin = 3, kJMax = 15;
constexpr int kKMin = 7, kKMax = 15;
constexpr Extended kCV1 = 0.193064705L;
constexpr Extended kCV2 = 0.293525326L;
constexpr Extended kCV3 = 0.39894228L;
constexpr Extended kCV4 = 0.318309886L;
constexpr Extended kCV5 = -0.00268132716L;
constexpr Extended kCV6 = 0.00347222222L;
constexpr Extended kCV7 = 0.0833333333L;
constexpr Extended kUnderflow = -80;

// The node tables of one call, indexed 1..60 as in the algorithm.
class NodeTable {
 public:
  Extended& operator()(int index) {
    if (index < 1 || index > 60) throw RuntimeFault("Erro de faixa na tabela de nós");
    return values_[index - 1];
  }

 private:
  std::array<Extended, 60> values_{};
};

Extended UpperNormal(Extended z) {
  return 1 - NormalCdf(z);
}

Extended InitialQuantile(Extended p, Extended r, Extended nu) {
  Extended t = NormalQuantile(0.5L * p + 0.5L);
  if (nu < 120) t = t + (t * t * t + t) / nu / 4;
  Extended a = 0.8843L - 0.2368L * t;
  if (nu < 120) a = a - 1.214L / nu + 1.208L * t / nu;
  return t * (a * std::log(r - 1) + 1.4142L);
}

}  // namespace

Extended StudentizedRangeCdf(Extended q, Extended r, Extended nu, int& err) {
  err = 0;
  if (nu < 1 || r < 2) {
    err = 1;
    return 0;
  }
  if (q <= 0) return 0;
  const Extended pcutj = nu <= 7 ? 3e-7L : 3e-5L;
  const Extended pcutk = nu <= 7 ? 1e-5L : 1e-4L;

  const Extended g = kStep * std::pow(r, -0.2L);
  const Extended gmid = 0.5L * std::log(r);
  const Extended r1 = r - 1;
  Extended c = std::log(r * g * kCV3);
  Extended h = 0;
  if (nu <= kVMax) {
    h = kStep / std::sqrt(nu);
    const Extended nu2 = nu / 2;
    Extended c0;
    if (nu == 1) {
      c0 = kCV1;
    } else if (nu == 2) {
      c0 = kCV2;
    } else {
      c0 = std::sqrt(nu2) * kCV4 / (1 + ((kCV5 / nu2 + kCV6) / nu2 + kCV7) / nu2);
    }
    c = std::log(c0 * r * g * h);
  }

  NodeTable qw;
  NodeTable vw;
  Extended gstep = g;
  qw(1) = -1;
  qw(kJMax + 1) = -1;
  Extended pk1 = 1;
  Extended pk2 = 1;
  Extended result = 0;
  for (int k = 1; k <= kKMax; ++k) {
    gstep = gstep - g;
    do {
      gstep = -gstep;
      const Extended gk = gmid + gstep;
      Extended pk = 0;
      if (!(pk2 <= pcutk && k > kKMin)) {
        const Extended w0 = c - gk * gk / 2;
        const Extended pz = UpperNormal(gk);
        Extended x = UpperNormal(gk - q) - pz;
        if (x > 0 && r1 * std::log(x) + w0 >= kUnderflow) pk = std::exp(w0 + r1 * std::log(x));
        if (nu <= kVMax) {
          // Positive steps first (nodes 1..15), then negative ones (nodes 16..30).
          for (int jump = 0; jump <= kJMax; jump += kJMax) {
            for (int j = 1; j <= kJMax; ++j) {
              const int jj = j + jump;
              if (qw(jj) <= 0) {
                const Extended hj = h * j;
                if (j < kJMax) qw(jj + 1) = -1;
                const Extended e = std::exp(hj);
                qw(jj) = q * e;
                vw(jj) = nu * (hj + 0.5L - e * e / 2);
              }
              Extended pj = 0;
              x = UpperNormal(gk - qw(jj)) - pz;
              if (x > 0) {
                const Extended exponent = w0 + vw(jj) + r1 * std::log(x);
                if (exponent >= kUnderflow) pj = std::exp(exponent);
              }
              pk += pj;
              if (pj <= pcutj && (jj > kJMin || k > kKMin)) break;
            }
            h = -h;
          }
        }
      }
      result += pk;
      if (k > kKMin && pk <= pcutk && pk1 <= pcutk) return result;
      pk2 = pk1;
      pk1 = pk;
    } while (gstep > 0);
  }
  return result;
}

Extended StudentizedRangeQuantile(Extended r, Extended nu, Extended p, int& err) {
  err = 0;
  if (r == 2) {
    // Fewer than one degree of freedom has no t quantile; report it like any other
    // invalid nu instead of faulting inside apinvte.
    if (nu < 1) {
      err = 1;
      return 0;
    }
    return std::sqrt(2.0L) * apinvte(static_cast<int>(std::trunc(nu)), 0.5L * p + 0.5L);
  }
  if (nu < 1 || r < 2) {
    err = 1;
    return 0;
  }
  // Outside (0, 1) the stepping below would walk for ever.
  if (!(p > 0 && p < 1)) {
    throw InvalidProbabilityFault("probabilidade inválida para a amplitude estudentizada");
  }
  // Each stepping move is 0.4; the bound only stops a walk that cannot end.
  constexpr int kMaxMoves = 100000;
  int cdfErr = 0;
  const auto cdf = [&](Extended q) { return StudentizedRangeCdf(q, r, nu, cdfErr); };

  Extended q1 = InitialQuantile(p, r, nu);
  Extended p1;
  for (int moves = 0;; ++moves) {
    p1 = cdf(q1);
    if (cdfErr != 0 || moves > kMaxMoves) {
      err = 9;
      return 0;
    }
    if (p1 > p) q1 = q1 - 0.4L;
    if (q1 < 0) q1 = 0.1L;
    if (p > p1) break;
  }
  Extended result = q1;
  Extended q2 = q1 + 0.5L;
  Extended p2;
  for (int moves = 0;; ++moves) {
    p2 = cdf(q2);
    if (cdfErr != 0 || moves > kMaxMoves) {
      err = 9;
      return result;
    }
    if (p > p2) q2 = q2 + 0.4L;
    if (q2 < 0) q2 = 1;
    if (p < p2) break;
  }
  if (q1 > q2) q2 = q1 + 0.01L;

  for (int pass = 2; pass <= 18; ++pass) {
    p2 = cdf(q2);
    if (cdfErr != 0) {
      err = 9;
      break;
    }
    const Extended e1 = p1 - p;
    const Extended e2 = p2 - p;
    if (e2 != e1) result = (e2 * q1 - e1 * q2) / (e2 - e1);
    if (std::fabs(e2) > std::fabs(e1)) {
      if (std::fabs(p1 - p) < 5 * 1e-4L) break;
      q1 = result;
      p1 = cdf(result);
      if (cdfErr != 0) {
        err = 9;
        break;
      }
    } else {
      q1 = q2;
      p1 = p2;
      q2 = result;
    }
  }
  return result;
}

}  // namespace ondrel
