// The analysis of variance on a table built in memory, timed without the file
// reading: scripts/bench/bench_anova.sh runs it. Arguments: records (1,000,000).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "anova/anova_engine.h"
#include "anova/model_dialog_logic.h"
#include "anova/response_choice.h"
#include "anova/source_options.h"
#include "core/scripted_prompter.h"

namespace {

// ru_maxrss is the high-water mark of the whole process, in KiB on Linux. It never falls, so a
// difference of two readings shows only growth beyond the earlier peak.
long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ondrel;
  using namespace ondrel::anova;
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  Table t;
  t.AddNumericColumn("bloco");
  t.AddNumericColumn("A");
  t.AddNumericColumn("B");
  t.AddNumericColumn("y");
  t.ResizeRecords(n);
  // The fixed seed gives the same noise on each start, so timings compare the same data.
  std::mt19937_64 rng(1);
  std::normal_distribution<double> noise(0, 2);
  // A full design repeats every 4 * 10 * 25 = 1000 records, so a multiple of 1000 is balanced. For
  // i = 47 the levels are b = 4, a = 2 and c = 2.
  for (std::size_t i = 0; i < n; ++i) {
    const double b = static_cast<double>(i % 4 + 1), a = static_cast<double>((i / 4) % 10 + 1);
    const double c = static_cast<double>((i / 40) % 25 + 1);
    t.SetNumber(0, i, b);
    t.SetNumber(1, i, a);
    t.SetNumber(2, i, c);
    t.SetNumber(3, i, 50 + 0.3 * a + 0.1 * c + 0.5 * b + noise(rng));
  }
  // Read before the first analysis, so that the later peak minus this value leaves the table out.
  const long tableKiB = PeakKiB();
  std::printf("registros: %zu; tabela em memória: %zu bytes; pico após montar a tabela: %ld KiB\n",
              n, t.MemoryBytes(), tableKiB);

  // Each run fills a new request and report over the same table, so nothing accumulates between
  // runs.
  for (int run = 0; run < 3; ++run) {
    AnovaDialogState state;
    OpenModelDialog(state);
    for (const char* line : {"bloco", "A", "B", "A*B"}) AddModelLine(state, line);
    CloseModel(state);
    AnovaRequest& request = state.request;
    OpenSourceOptions(request);
    OpenResponseChoice(request);
    ChooseResponse(request, "y", false);
    OpenTransformations(request);
    ScriptedPrompter prompter;
    Report report;
    // Only RunAnova lies between the two clock readings; parsing the model and filling the request
    // are not timed.
    const auto t0 = std::chrono::steady_clock::now();
    RunAnova(request, t, report, prompter, nullptr, {});
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("execução %d: análise e relatório em %.3f s (%zu bytes de relatório)\n", run + 1,
                std::chrono::duration<double>(t1 - t0).count(), report.Text().size());
  }
  const long peak = PeakKiB();
  std::printf("pico de memória: %ld KiB; acima da tabela: %ld KiB (%.1f bytes por registro)\n",
              peak, peak - tableKiB,
              static_cast<double>(peak - tableKiB) * 1024.0 / static_cast<double>(n));
  return 0;
}
