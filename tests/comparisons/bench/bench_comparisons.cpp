// Benchmark of the post-analyses (scripts/bench/bench_comparisons.sh); not a test.
// A table of N records built in memory: 200 treatments for the per-source tests,
// and a 50 × 50 factorial for the split of A*B. Each option slot is timed inside
// the runner, so the figures are those of the report of the slot alone.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "anova/anova_engine.h"
#include "anova/model_dialog_logic.h"
#include "anova/response_choice.h"
#include "anova/source_options.h"
#include "comparisons/comparison_runner.h"
#include "core/scripted_prompter.h"

namespace {

using namespace ondrel;
using Clock = std::chrono::steady_clock;

class TimedRunner : public anova::PostAnalysisRunner {
 public:
  void RunFactorSlot(anova::PostAnalysisRequest& r) override { Time(r, false); }
  void RunSplitSlot(anova::PostAnalysisRequest& r) override { Time(r, true); }

 private:
  void Time(anova::PostAnalysisRequest& r, bool split) {
    const std::size_t before = r.report.Text().size();
    const auto t0 = Clock::now();
    if (split) {
      inner_.RunSplitSlot(r);
    } else {
      inner_.RunFactorSlot(r);
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    static const char* names[] = {"nenhum",      "Tukey",      "SNK",       "Bonferroni",   "LSD",
                                  "Scott-Knott", "contrastes", "regressão", "Waller-Duncan"};
    std::printf("  %-28s %-14s %8.3f s  (%zu bytes de relatório)\n", r.store.Line(r.j).c_str(),
                names[r.code], s, r.report.Text().size() - before);
  }
  comparisons::ComparisonRunner inner_;
};

anova::AnovaStore Store(const Table& t, const std::vector<std::string>& lines) {
  anova::AnovaStore store;
  anova::OpenModelDialog(store);
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) store.ListBox_Variaveis.push_back(t.Name(c));
  for (const auto& l : lines) anova::AddModelLine(store, l);
  anova::CloseModel(store);
  anova::OpenSourceOptions(store);
  anova::OpenResponseChoice(store);
  store.LB_VToA.push_back("y");
  store.nva = 1;
  anova::OpenTransformations(store);
  return store;
}

void Slot(anova::AnovaStore& store, int j, std::uint8_t code, int split = 0) {
  const int k = anova::BeginSlot(store, j).slot;
  anova::OpenSlot(store, j, k);
  anova::StoreSlot(store, j, k, code, 0.05L, split);
}

void Run(const char* title, anova::AnovaStore& store, const Table& t) {
  std::printf("== %s\n", title);
  ScriptedPrompter prompter;
  Report report;
  TimedRunner runner;
  const auto t0 = Clock::now();
  anova::RunAnova(store, t, report, prompter, &runner);
  std::printf("  análise inteira: %.3f s, %zu bytes de relatório, %zu mensagens\n",
              std::chrono::duration<double>(Clock::now() - t0).count(), report.Text().size(),
              prompter.Messages().size());
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  std::mt19937_64 random(7);
  std::normal_distribution<double> noise(0, 3);
  Table t;
  t.AddNumericColumn("trat");
  t.AddNumericColumn("A");
  t.AddNumericColumn("B");
  t.AddNumericColumn("y");
  t.ResizeRecords(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double trat = static_cast<double>(i % 200 + 1);
    const double a = static_cast<double>(i % 50 + 1);
    const double b = static_cast<double>((i / 50) % 50 + 1);
    t.SetNumber(0, i, trat);
    t.SetNumber(1, i, a);
    t.SetNumber(2, i, b);
    // Treatment effects spread over a few units: many overlapping groups.
    t.SetNumber(3, i, 50 + 0.05 * trat + 0.1 * a + 0.05 * b + noise(random));
  }
  std::printf("%zu registros\n", n);
  {
    anova::AnovaStore store = Store(t, {"trat"});
    Slot(store, 1, anova::kTukey);
    Slot(store, 1, anova::kSnk);
    Slot(store, 1, anova::kScottKnott);
    Slot(store, 1, anova::kWallerDuncan);
    Run("200 tratamentos", store, t);
  }
  {
    anova::AnovaStore store = Store(t, {"A", "B", "A*B"});
    Slot(store, 3, anova::kTukey, 1);
    Slot(store, 3, anova::kSnk, 1);
    Slot(store, 3, anova::kScottKnott, 1);
    Slot(store, 3, anova::kWallerDuncan, 1);
    Run("desdobramento de A*B, 50 x 50 níveis", store, t);
  }
  return 0;
}
