// Calls per second of the numerics the analyses call most: the studentized range
// quantile (Tukey, SNK), the F distribution function and quantile (every "Pr>F",
// Scheffe) and the Waller-Duncan critical value. Run by scripts/bench/bench_numerics.
#include <benchmark/benchmark.h>

#include <array>

#include "numerics/f_distribution.h"
#include "numerics/studentized_range.h"
#include "numerics/waller_duncan.h"

namespace {

// Typical requests: a handful of means and error degrees of freedom from a field
// trial, and the common significance levels.
struct RangeCase {
  long double r, nu, p;
};
constexpr std::array<RangeCase, 6> kRangeCases = {{{3, 10, 0.95L},
                                                   {5, 20, 0.99L},
                                                   {4, 12, 0.95L},
                                                   {10, 30, 0.95L},
                                                   {20, 60, 0.99L},
                                                   {6, 8, 0.95L}}};

void BM_StudentizedRangeQuantile(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const RangeCase& c = kRangeCases[i++ % kRangeCases.size()];
    benchmark::DoNotOptimize(ondrel::StudentizedRangeQuantile(c.r, c.nu, c.p));
  }
  state.counters["calls/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StudentizedRangeQuantile);

struct FCase {
  int df1, df2;
  long double x;
};
constexpr std::array<FCase, 6> kFCases = {
    {{3, 12, 2.5L}, {4, 20, 1.3L}, {2, 30, 6.1L}, {10, 60, 0.8L}, {5, 100, 3.2L}, {24, 48, 1.9L}}};

void BM_FCdf(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const FCase& c = kFCases[i++ % kFCases.size()];
    benchmark::DoNotOptimize(ondrel::FCdf(c.df1, c.df2, c.x));
  }
  state.counters["calls/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FCdf);

// One analysis of variance on a million-row table: error df near 1e6, an odd
// numerator df (the series does not terminate) and F on both sides of 1.
void BM_FCdfMillionErrorDf(benchmark::State& state) {
  long double f = 0.5L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ondrel::FCdf(3, 999990, f));
    f = f > 5 ? 0.5L : f + 0.37L;
  }
  state.counters["calls/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FCdfMillionErrorDf);

void BM_FQuantile(benchmark::State& state) {
  constexpr std::array<long double, 3> kP = {0.95L, 0.99L, 0.9L};
  std::size_t i = 0;
  for (auto _ : state) {
    const FCase& c = kFCases[i % kFCases.size()];
    benchmark::DoNotOptimize(ondrel::FQuantile(c.df1, c.df2, kP[i % kP.size()]));
    ++i;
  }
  state.counters["calls/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FQuantile);

void BM_WallerDuncanT(benchmark::State& state) {
  struct WCase {
    double Fc, f, q, K;
  };
  constexpr std::array<WCase, 4> kCases = {
      {{5, 20, 4, 100}, {2.3, 12, 6, 100}, {12, 30, 3, 500}, {1.5, 40, 8, 50}}};
  std::size_t i = 0;
  for (auto _ : state) {
    const WCase& c = kCases[i++ % kCases.size()];
    benchmark::DoNotOptimize(ondrel::WallerDuncanT(c.Fc, c.f, c.q, c.K));
  }
  state.counters["calls/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WallerDuncanT);

// Large field trials: the error degrees of freedom of a few thousand to a million
// records, where the critical value once took one to two seconds a call.
void BM_WallerDuncanTLargeDf(benchmark::State& state) {
  struct WCase {
    double Fc, f, q, K;
  };
  constexpr std::array<WCase, 6> kCases = {{{0.5, 17500, 2, 100},
                                            {5, 17500, 50, 100},
                                            {1000, 17500, 2, 100},
                                            {0.5, 1e6, 50, 100},
                                            {2, 1e6, 2, 100},
                                            {50, 1e7, 200, 500}}};
  std::size_t i = 0;
  for (auto _ : state) {
    const WCase& c = kCases[i++ % kCases.size()];
    benchmark::DoNotOptimize(ondrel::WallerDuncanT(c.Fc, c.f, c.q, c.K));
  }
  state.counters["calls/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WallerDuncanTLargeDf);

}  // namespace

BENCHMARK_MAIN();
