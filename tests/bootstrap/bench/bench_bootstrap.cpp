// Wall time of the bootstrap comparisons on generated data, and how it splits
// between drawing and analysing the samples and the pair statistics.
// Usage: bench_bootstrap [threads] [tukey | tukey-large | sk]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "bootstrap/bootstrap_engine.h"
#include "bootstrap/treatment_data.h"

using namespace ondrel;
using namespace ondrel::bootstrap;

namespace {

Table MakeTable(long n, int k) {
  Table t;
  t.AddNumericColumn("trat");
  t.AddNumericColumn("y");
  t.ResizeRecords(static_cast<std::size_t>(n));
  // A fixed seed, so that runs with different thread counts time the same data.
  std::mt19937_64 gen(1);
  std::normal_distribution<double> noise(100, 10);
  for (long r = 0; r < n; ++r) {
    // Treatments rotate over the records, so their counts differ by at most one: 10000 records and
    // 50 treatments give 200 each.
    const int tr = static_cast<int>(r % k);
    t.SetNumber(0, static_cast<std::size_t>(r), tr + 1);
    // Means rise by 0.5 per treatment against a standard deviation of 10; with 50 treatments they
    // run from 100 to 124.5.
    t.SetNumber(1, static_cast<std::size_t>(r), noise(gen) + 0.5 * tr);
  }
  return t;
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Times the work twice: first the sampling loop alone, then a complete run that does its own
// sampling again. The difference is what the other steps cost.
void Case(const char* label, Method method, long samples, long n, int k, unsigned threads) {
  const Table t = MakeTable(n, k);
  BootstrapRequest request;
  request.responseColumns = {1};
  request.method = method;
  request.samples = samples;
  request.seed = 1;
  RunControl control;
  control.threads = threads;

  // Drawing and analysing the samples alone.
  const TreatmentList list = ListTreatments(t, 0, 6);
  const GroupedResponse g = GroupResponse(t, 1, list);
  const OneWay data = AnalyseData(g);
  // One scratch per worker, indexed by the worker number in the loop, so that threads do not write
  // to the same buffers. It is created before the clocks start.
  std::vector<SampleScratch> scratch(WorkerCount(control, samples));
  const auto r0 = std::chrono::steady_clock::now();
  // On POSIX systems std::clock adds up the processor time of all threads, so with two busy
  // threads it advances about twice as fast as the wall clock.
  const std::clock_t rc0 = std::clock();
  ForEachSample(samples, static_cast<unsigned>(scratch.size()), control, {0, samples},
                [&](unsigned w, long s) {
                  // The stream depends on the seed and the sample number, not on the worker, so
                  // the division among threads does not change what is drawn.
                  SampleStream stream(request.seed, static_cast<std::uint64_t>(s));
                  ResampleAndAnalyse(g, data.harmonicCount, data.grandMean, stream, scratch[w]);
                });
  const double resampling = Seconds(std::chrono::steady_clock::now() - r0);
  const double resamplingCpu = static_cast<double>(std::clock() - rc0) / CLOCKS_PER_SEC;

  const auto t0 = std::chrono::steady_clock::now();
  const std::clock_t c0 = std::clock();
  const BootstrapResult result = RunBootstrap(t, request, control);
  const double total = Seconds(std::chrono::steady_clock::now() - t0);
  // Processor time of all threads: on a loaded machine, cpu / threads is the wall
  // time the run would take with its cores to itself.
  const double cpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
  // The last figure is a difference between two separate measurements, so it is an estimate and
  // carries the noise of both.
  std::printf(
      "%-18s B=%-6ld N=%-7ld k=%-3d threads=%u  wall: total %.3f s, resampling %.3f s | "
      "cpu: total %.3f s, resampling %.3f s (%.0f%%), pair statistics and the rest %.3f s%s\n",
      label, samples, n, k, threads, total, resampling, cpu, resamplingCpu,
      cpu > 0 ? 100.0 * resamplingCpu / cpu : 0.0, cpu - resamplingCpu,
      result.responses.at(0).refusal.empty() ? "" : "  (refused)");
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 2;
  // A name other than the three below selects nothing and falls through to the full series.
  const std::string only = argc > 2 ? argv[2] : "";
  if (only == "tukey") {
    Case("Tukey", Method::Tukey, 10000, 10000, 50, threads);
    return 0;
  }
  if (only == "tukey-large") {
    Case("Tukey", Method::Tukey, 2000, 100000, 50, threads);
    return 0;
  }
  if (only == "sk") {
    Case("Scott-Knott", Method::ScottKnott, 10000, 10000, 50, threads);
    return 0;
  }
  // The second case has ten times the records and a fifth of the samples, which shows how the cost
  // grows with table size.
  Case("Tukey", Method::Tukey, 10000, 10000, 50, threads);
  Case("Tukey", Method::Tukey, 2000, 100000, 50, threads);
  Case("Tukey (defaults)", Method::Tukey, 2000, 10000, 20, threads);
  Case("SNK", Method::Snk, 10000, 10000, 50, threads);
  Case("control", Method::Control, 10000, 10000, 50, threads);
  Case("Scott-Knott", Method::ScottKnott, 10000, 10000, 50, threads);
  return 0;
}
