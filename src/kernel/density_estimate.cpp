#include "kernel/density_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ondrel::kernel {
namespace {

// Below this many (point, value) pairs the direct sum is as quick as anything else.
constexpr std::size_t kDirectPairs = 100000;
// The Gaussian is cut at |u| = 12: K(12) is about 2e-32, so a million values lose at
// most 2e-26 of a kernel's height.
constexpr Extended kGaussCut = 12;
// Accepted share of the discarded mass in a point's sum.
constexpr Extended kTailShare = 1e-12L;

struct Grid {
  Extended lower = 0;
  Extended step = 0;
  int points = 0;
  Extended At(int j) const { return lower + static_cast<Extended>(j) * step; }
};

Grid MakeGrid(std::span<const double> sorted, Extended h, int points) {
  Grid g;
  g.lower = static_cast<Extended>(sorted.front()) - 2 * h;
  const Extended upper = static_cast<Extended>(sorted.back()) + 2 * h;
  g.step = (upper - g.lower) / points;
  g.points = points;
  return g;
}

DensityEstimate Finish(const Grid& g, Extended h, std::size_t n, std::vector<Extended> sums) {
  DensityEstimate e;
  e.h = h;
  e.x.resize(static_cast<std::size_t>(g.points));
  const Extended nh = static_cast<Extended>(n) * h;
  for (int j = 0; j < g.points; ++j) {
    e.x[static_cast<std::size_t>(j)] = g.At(j);
    sums[static_cast<std::size_t>(j)] /= nh;
  }
  e.f = std::move(sums);
  return e;
}

// The grid indices j whose point lies within radius of v, widened by one on each side
// so that rounding in the division never drops a point that the kernel reaches (doubles
// suffice: their error is far below one grid step).
std::pair<int, int> Window(const Grid& g, double v, double radius) {
  const double lower = static_cast<double>(g.lower);
  const double step = static_cast<double>(g.step);
  const double lo = std::floor((v - radius - lower) / step) - 1;
  const double hi = std::ceil((v + radius - lower) / step) + 1;
  const int last = g.points - 1;
  const int jlo = lo < 0 ? 0 : (lo > last ? last + 1 : static_cast<int>(lo));
  const int jhi = hi > last ? last : (hi < 0 ? -1 : static_cast<int>(hi));
  return {jlo, jhi};
}

template <KernelKind kKind>
std::vector<Extended> BoundedSums(std::span<const double> sorted, Extended h, const Grid& g) {
  std::vector<Extended> sums(static_cast<std::size_t>(g.points), 0);
  for (const double xi : sorted) {
    const auto [jlo, jhi] = Window(g, xi, static_cast<double>(h));
    for (int j = jlo; j <= jhi; ++j) {
      sums[static_cast<std::size_t>(j)] += KernelValueOf<kKind>((g.At(j) - xi) / h);
    }
  }
  return sums;
}

std::vector<Extended> BoundedSums(std::span<const double> sorted, Extended h, KernelKind kernel,
                                  const Grid& g) {
  switch (kernel) {
    case KernelKind::Uniform:
      return BoundedSums<KernelKind::Uniform>(sorted, h, g);
    case KernelKind::Triangular:
      return BoundedSums<KernelKind::Triangular>(sorted, h, g);
    case KernelKind::Epanechnikov:
      return BoundedSums<KernelKind::Epanechnikov>(sorted, h, g);
    default:
      break;
  }
  return BoundedSums<KernelKind::Quartic>(sorted, h, g);
}

// The Gaussian sum at x from the nearest values outward; it stops once the values not
// yet taken, each no larger than the last term, cannot add kTailShare of the sum.
Extended GaussianFromNearest(std::span<const double> sorted, Extended x, Extended h) {
  const std::size_t n = sorted.size();
  std::size_t right = static_cast<std::size_t>(
      std::lower_bound(sorted.begin(), sorted.end(), static_cast<double>(x)) - sorted.begin());
  std::size_t left = right;  // values [left, right) taken
  Extended sum = 0;
  while (left > 0 || right < n) {
    const bool takeLeft = right >= n || (left > 0 && x - sorted[left - 1] <=
                                                         static_cast<Extended>(sorted[right]) - x);
    const double v = takeLeft ? sorted[--left] : sorted[right++];
    const Extended term = KernelValue(KernelKind::Gaussian, (x - v) / h);
    sum += term;
    const auto rest = static_cast<Extended>(n - (right - left));
    if (term == 0 || rest * term <= kTailShare * sum) break;
  }
  return sum;
}

std::vector<Extended> GaussianSums(std::span<const double> sorted, Extended h, const Grid& g) {
  const auto points = static_cast<std::size_t>(g.points);
  std::vector<Extended> sums(points, 0);
  // counts[j]: how many values fed point j (kept as differences, summed at the end).
  std::vector<std::int64_t> counts(points + 1, 0);
  // The terms are positive, so a block of m of them summed in double is off by at most
  // m * 2^-53 of its sum (4.5e-13 for m = 4096); the blocks meet in 80 bits. Doubles
  // here are what make a million values fast enough for the chart window.
  constexpr std::size_t kBlock = 4096;
  std::vector<double> block(points, 0);
  const double hd = static_cast<double>(h);
  const double step = static_cast<double>(g.step);
  // exp(-(t + k s)^2 / 2h^2) for k = 0, 1, ... by two products per point: the ratio
  // of neighbours is exp(-(2 t s + s^2) / 2h^2) and itself shrinks by exp(-s^2 / h^2)
  // at each step (s = 2 grid steps below).
  const double shrink2 = std::exp(-4 * (step * step) / (hd * hd));
  // The products need h^2 and the neighbour ratios within double range.
  const bool recurrence = step <= 3 * hd && hd > 1e-150 && hd < 1e150;
  constexpr double kInvSqrt2Pi = 0.398942280401432677939946059934381868;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const double xi = sorted[i];
    const auto [jlo, jhi] = Window(g, xi, static_cast<double>(kGaussCut * h));
    if (jlo <= jhi) {
      ++counts[static_cast<std::size_t>(jlo)];
      --counts[static_cast<std::size_t>(jhi) + 1];
      if (!recurrence) {
        for (int j = jlo; j <= jhi; ++j) {
          block[static_cast<std::size_t>(j)] +=
              static_cast<double>(KernelValue(KernelKind::Gaussian, (g.At(j) - xi) / h));
        }
      } else {
        // Two chains, over the even and the odd offsets, so that the products of one
        // do not wait for the other's.
        const double t0 = static_cast<double>(g.At(jlo) - xi);
        const double t1 = t0 + step;
        double termA = kInvSqrt2Pi * std::exp(-(t0 * t0) / (2 * hd * hd));
        double termB = kInvSqrt2Pi * std::exp(-(t1 * t1) / (2 * hd * hd));
        double ratioA = std::exp(-(4 * t0 * step + 4 * step * step) / (2 * hd * hd));
        double ratioB = std::exp(-(4 * t1 * step + 4 * step * step) / (2 * hd * hd));
        double* out = block.data();
        int j = jlo;
        for (; j + 1 <= jhi; j += 2) {
          out[j] += termA;
          out[j + 1] += termB;
          termA *= ratioA;
          termB *= ratioB;
          ratioA *= shrink2;
          ratioB *= shrink2;
        }
        if (j <= jhi) out[j] += termA;
      }
    }
    if ((i + 1) % kBlock == 0 || i + 1 == sorted.size()) {
      for (std::size_t j = 0; j < points; ++j) {
        sums[j] += block[j];
        block[j] = 0;
      }
    }
  }
  const Extended cutHeight = KernelValue(KernelKind::Gaussian, kGaussCut);
  const auto n = static_cast<std::int64_t>(sorted.size());
  std::int64_t fed = 0;
  for (std::size_t j = 0; j < points; ++j) {
    fed += counts[j];
    // Every value left out lies beyond the cut, so it adds less than cutHeight.
    const Extended leftOut = static_cast<Extended>(n - fed) * cutHeight;
    if (leftOut > kTailShare * sums[j]) {
      sums[j] = GaussianFromNearest(sorted, g.At(static_cast<int>(j)), h);
    }
  }
  return sums;
}

}  // namespace

DensityEstimate DirectDensity(std::span<const double> sorted, Extended h, KernelKind kernel,
                              int points) {
  const Grid g = MakeGrid(sorted, h, points);
  std::vector<Extended> sums(static_cast<std::size_t>(points), 0);
  for (int j = 0; j < points; ++j) {
    const Extended x = g.At(j);
    Extended s = 0;
    for (const double xi : sorted) s += KernelValue(kernel, (x - xi) / h);
    sums[static_cast<std::size_t>(j)] = s;
  }
  return Finish(g, h, sorted.size(), std::move(sums));
}

DensityEstimate EstimateDensity(std::span<const double> sorted, Extended h, KernelKind kernel,
                                int points) {
  if (sorted.size() * static_cast<std::size_t>(points) <= kDirectPairs) {
    return DirectDensity(sorted, h, kernel, points);
  }
  const Grid g = MakeGrid(sorted, h, points);
  auto sums =
      HasBoundedSupport(kernel) ? BoundedSums(sorted, h, kernel, g) : GaussianSums(sorted, h, g);
  return Finish(g, h, sorted.size(), std::move(sums));
}

}  // namespace ondrel::kernel
