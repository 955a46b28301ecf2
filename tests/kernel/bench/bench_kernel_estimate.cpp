// Times the density estimate on normal values: bench_kernel_estimate N POINTS [KERNEL]
// Prints the time of the fast estimate and, for N up to 20000, its largest relative
// difference from the direct sum.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "kernel/bandwidth.h"
#include "kernel/density_estimate.h"
#include "kernel/kernels.h"

int main(int argc, char** argv) {
  using namespace ondrel::kernel;
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  const int points = argc > 2 ? std::atoi(argv[2]) : 500;
  const auto kind = KernelOfName(argc > 3 ? argv[3] : "gaussian").value_or(KernelKind::Gaussian);
  std::mt19937_64 engine(20261215);
  std::normal_distribution<double> normal(10, 3);
  std::vector<double> data(n);
  for (double& v : data) v = normal(engine);
  std::sort(data.begin(), data.end());
  const auto h = Bandwidth(BandwidthRule::H2, SpreadOf(data), 0);
  // CPU time as well as wall time: on a shared machine the wall clock measures the
  // neighbours too.
  double best = 1e300;
  double bestCpu = 1e300;
  DensityEstimate e;
  for (int rep = 0; rep < 5; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    e = EstimateDensity(data, h, kind, points);
    const std::clock_t c1 = std::clock();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    bestCpu = std::min(bestCpu, 1000.0 * static_cast<double>(c1 - c0) / CLOCKS_PER_SEC);
  }
  std::printf("n=%zu points=%d kernel=%s best of 5: %.1f ms wall, %.1f ms CPU\n", n, points,
              std::string(KernelName(kind)).c_str(), best, bestCpu);
  if (n <= 20000) {
    const auto d = DirectDensity(data, h, kind, points);
    long double worst = 0;
    for (std::size_t j = 0; j < d.f.size(); ++j) {
      if (d.f[j] != 0) worst = std::max(worst, std::fabs(e.f[j] - d.f[j]) / d.f[j]);
    }
    std::printf("largest relative difference from the direct sum: %.3Le\n", worst);
  }
  return 0;
}
