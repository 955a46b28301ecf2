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

// Stands between RunAnova and the real runner: each slot is passed on to inner_ with the clock
// read just before and after, and a line is printed with the time and the bytes that the slot
// added to the shared report.
class TimedRunner : public anova::PostAnalysisRunner {
 public:
  void RunFactorSlot(anova::PostAnalysisRequest& r) override { Time(r, false); }
  void RunSplitSlot(anova::PostAnalysisRequest& r) override { Time(r, true); }

 private:
  void Time(anova::PostAnalysisRequest& r, bool split) {
    // The report already holds the text of earlier slots, so the slot's own size is the difference
    // between the two lengths.
    const std::size_t before = r.report.Text().size();
    const auto t0 = Clock::now();
    if (split) {
      inner_.RunSplitSlot(r);
    } else {
      inner_.RunFactorSlot(r);
    }
    // Taken before the printf, so that printing is not part of the slot's time.
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    // Indexed by the test code without a check, so the order must follow the codes' values, and a
    // code above 8 needs a name added here.
    static const char* names[] = {"nenhum",      "Tukey",      "SNK",       "Bonferroni",   "LSD",
                                  "Scott-Knott", "contrastes", "regressão", "Waller-Duncan"};
    std::printf("  %-28s %-14s %8.3f s  (%zu bytes de relatório)\n", r.Source().line.c_str(),
                names[r.Code()], s, r.report.Text().size() - before);
  }
  comparisons::ComparisonRunner inner_;
};

// Goes through the steps of the model dialog in their order: the columns are listed as fields
// before the lines are added, and the request is copied only after CloseModel. The response is
// always y, so the table must have that column.
anova::AnovaRequest Request(const Table& t, const std::vector<std::string>& lines) {
  anova::AnovaDialogState state;
  anova::OpenModelDialog(state);
  for (std::size_t c = 0; c < t.ColumnCount(); ++c) state.fields.push_back(t.Name(c));
  for (const auto& l : lines) anova::AddModelLine(state, l);
  anova::CloseModel(state);
  anova::AnovaRequest request = state.request;
  anova::OpenSourceOptions(request);
  anova::OpenResponseChoice(request);
  request.responses.push_back({"y", {}});
  anova::OpenTransformations(request);
  return request;
}

// j counts the model's lines from 1, so A*B in {"A", "B", "A*B"} is 3. BeginSlot gives the slot
// number that the other two calls must use. A split of 0 leaves the source whole.
void Slot(anova::AnovaRequest& request, int j, anova::TestCode code, int split = 0) {
  const int k = anova::BeginSlot(request, j).slot;
  anova::OpenSlot(request, j, k);
  anova::StoreSlot(request, j, k, code, 0.05L, split);
}

void Run(const char* title, const anova::AnovaRequest& request, const Table& t) {
  std::printf("== %s\n", title);
  ScriptedPrompter prompter;
  Report report;
  TimedRunner runner;
  // This time covers the analysis of variance and the printing of the slot lines as well, so it
  // exceeds the sum of the slots.
  const auto t0 = Clock::now();
  anova::RunAnova(request, t, report, prompter, &runner);
  std::printf("  análise inteira: %.3f s, %zu bytes de relatório, %zu mensagens\n",
              std::chrono::duration<double>(Clock::now() - t0).count(), report.Text().size(),
              prompter.Messages().size());
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number gives 0, hence an empty table.
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  // The fixed seed repeats the same data from run to run, so times can be compared.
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
    // B advances once A has gone through its 50 levels: record 49 is (50, 1) and record 50 is (1,
    // 2). All 2500 cells are filled after 2500 records; a million give 400 per cell and 5000 per
    // treatment.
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
    anova::AnovaRequest request = Request(t, {"trat"});
    Slot(request, 1, anova::kTukey);
    Slot(request, 1, anova::kSnk);
    Slot(request, 1, anova::kScottKnott);
    Slot(request, 1, anova::kWallerDuncan);
    Run("200 tratamentos", request, t);
  }
  {
    anova::AnovaRequest request = Request(t, {"A", "B", "A*B"});
    Slot(request, 3, anova::kTukey, 1);
    Slot(request, 3, anova::kSnk, 1);
    Slot(request, 3, anova::kScottKnott, 1);
    Slot(request, 3, anova::kWallerDuncan, 1);
    Run("desdobramento de A*B, 50 x 50 níveis", request, t);
  }
  return 0;
}
