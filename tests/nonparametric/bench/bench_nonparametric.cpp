// Wall time of Kruskal-Wallis and Friedman on generated tables of 10^6 records: the
// engine from a Table in memory (coding the levels, ranking, the test and the
// comparison with its groups) and the report text.
// Usage: bench_nonparametric [records]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "nonparametric/nonparametric_engine.h"
#include "nonparametric/nonparametric_report.h"

using namespace ondrel;
using namespace ondrel::nonparametric;

namespace {

// k treatments; with blocks, records r*k..r*k+k-1 form block r (complete). Values are
// rounded to one decimal so that ties are many, as in field data.
Table MakeTable(long n, int k, bool blocks) {
  Table t;
  t.AddNumericColumn("trat");
  t.AddNumericColumn("y");
  if (blocks) t.AddNumericColumn("bloco");
  t.ResizeRecords(static_cast<std::size_t>(n));
  std::mt19937_64 gen(1);
  std::normal_distribution<double> noise(100, 10);
  for (long r = 0; r < n; ++r) {
    const auto i = static_cast<std::size_t>(r);
    const int tr = static_cast<int>(r % k);
    t.SetNumber(0, i, tr + 1);
    t.SetNumber(1, i, std::round((noise(gen) + 0.3 * tr) * 10) / 10);
    if (blocks) t.SetNumber(2, i, static_cast<double>(r / k + 1));
  }
  return t;
}

void Case(const char* label, long n, int k, bool blocks) {
  const Table t = MakeTable(n, k, blocks);
  NonparametricRequest request;
  request.fileName = "bench";
  request.classColumn = 0;
  request.responseColumn = 1;
  if (blocks) request.blockColumn = 2;
  const auto t0 = std::chrono::steady_clock::now();
  const std::clock_t c0 = std::clock();
  const NonparametricResult result = RunNonparametric(request, t);
  const std::clock_t c1 = std::clock();
  const auto t1 = std::chrono::steady_clock::now();
  const std::string report = WriteNonparametricReport(request, result);
  const auto t2 = std::chrono::steady_clock::now();
  const auto s = [](auto d) { return std::chrono::duration<double>(d).count(); };
  // Processor time beside wall time: on a shared machine the wall time also counts
  // the waits for a core.
  std::printf(
      "%-34s N = %ld, k = %d: análise %.3f s (processador %.3f s), relatório %.3f s (%zu "
      "bytes)%s%s\n",
      label, n, k, s(t1 - t0), static_cast<double>(c1 - c0) / CLOCKS_PER_SEC, s(t2 - t1),
      report.size(), result.refusal.empty() ? "" : " RECUSA: ", result.refusal.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 1000000;
  Case("Kruskal-Wallis, 10 tratamentos", n, 10, false);
  Case("Kruskal-Wallis, 500 tratamentos", n, 500, false);
  Case("Friedman, 10 tratamentos", n, 10, true);
  Case("Friedman, 500 tratamentos", n, 500, true);
  return 0;
}
