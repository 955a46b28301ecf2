// Benchmark of Duncan, Scheffé and Dunnett, of the residual checks and of the
// Box-Cox profile at N records (scripts/bench/bench_posthoc.sh); not a test. The
// tests run on 20 and on 200 treatments (Dunnett with equal and with unequal
// replication); the checks and the profile on a randomised-block model.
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

// Delegates to the real comparison runner and prints the time of each factor slot alone, without
// the analysis around it. Split slots pass through untimed. A code other than Duncan or Scheffé is
// labelled Dunnett, so a further test in main needs its own name here.
class TimedRunner : public anova::PostAnalysisRunner {
 public:
  void RunFactorSlot(anova::PostAnalysisRequest& r) override {
    const auto t0 = Clock::now();
    inner_.RunFactorSlot(r);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    const char* name = r.Code() == anova::kDuncan    ? "Duncan"
                       : r.Code() == anova::kScheffe ? "Scheffé"
                                                     : "Dunnett";
    std::printf("  %-10s %-10s %8.3f s\n", r.Source().line.c_str(), name, s);
  }
  void RunSplitSlot(anova::PostAnalysisRequest& r) override { inner_.RunSplitSlot(r); }

 private:
  comparisons::ComparisonRunner inner_;
};

// Fills a request through the dialogs' own steps. The model lines are added while the model dialog
// is open, and the request is copied out only after CloseModel; the later steps work on that copy.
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

void Slot(anova::AnovaRequest& request, int j, anova::TestCode code) {
  const int k = anova::BeginSlot(request, j).slot;
  anova::OpenSlot(request, j, k);
  anova::StoreSlot(request, j, k, code, 0.05L, 0);
}

// Times RunAnova alone: the prompter and report are new for each call and built before the clock
// starts. A null runner gives the analysis without comparisons.
double Run(const anova::AnovaRequest& request, const Table& t, anova::PostAnalysisRunner* runner) {
  ScriptedPrompter prompter;
  Report report;
  const auto t0 = Clock::now();
  anova::RunAnova(request, t, report, prompter, runner);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  std::mt19937_64 random(11);
  std::normal_distribution<double> noise(0, 0.3);
  Table t;
  // The order of the names fixes the column indexes 0 to 4 used by SetNumber below.
  for (const char* name : {"t20", "t200", "bloco", "desigual", "y"}) t.AddNumericColumn(name);
  t.ResizeRecords(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t20 = static_cast<double>(i % 20 + 1);
    // Unequal replication: level l holds records in proportion to l.
    const double u = static_cast<double>(
        static_cast<std::size_t>(std::sqrt(static_cast<double>(i % 210) * 2 + 0.25) - 0.5) + 1);
    t.SetNumber(0, i, t20);
    t.SetNumber(1, i, static_cast<double>(i % 200 + 1));
    // Twenty consecutive records form a block, so a full block holds each t20 level once; block 1
    // returns at record 1000.
    t.SetNumber(2, i, static_cast<double>(i / 20 % 50 + 1));
    // The root inverts the triangular numbers: i % 210 = 0 gives level 1, 1 and 2 give level 2, 3
    // to 5 give level 3, and 209 gives level 20, since 1 + 2 + ... + 20 = 210.
    t.SetNumber(3, i, u);
    // The exponential keeps y positive, which Box-Cox needs, and makes its logarithm linear in t20
    // with constant variance.
    t.SetNumber(4, i, std::exp(3 + 0.02 * t20 + noise(random)));
  }
  std::printf("%zu registros\n", n);
  TimedRunner runner;
  for (const char* source : {"t20", "t200", "desigual"}) {
    anova::AnovaRequest request = Request(t, {source});
    Slot(request, 1, anova::kDuncan);
    Slot(request, 1, anova::kScheffe);
    Slot(request, 1, anova::kDunnett);
    // The baseline uses a fresh request without slots.
    const double base = Run(Request(t, {source}), t, nullptr);
    const double all = Run(request, t, &runner);
    std::printf("  análise sem testes: %.3f s; com os três: %.3f s\n", base, all);
  }
  {
    const anova::AnovaRequest plain = Request(t, {"t20", "bloco"});
    // Each copy of plain switches on one option, so its time minus base is that option's cost.
    anova::AnovaRequest checks = plain;
    checks.assumptionLines = {1};
    anova::AnovaRequest boxCox = plain;
    boxCox.boxCox = true;
    const double base = Run(plain, t, nullptr);
    std::printf("blocos (t20 + bloco): análise %.3f s\n", base);
    std::printf("  pressupostos (Shapiro-Wilk, Bartlett, Levene, resíduos): +%.3f s\n",
                Run(checks, t, nullptr) - base);
    std::printf("  perfil de Box-Cox: +%.3f s\n", Run(boxCox, t, nullptr) - base);
  }
  return 0;
}
