#pragma once

// Analyses run end to end with the comparison runner: a request filled as the
// dialogs fill it, option slots added with the dialogs' own rules, the report and
// the messages shown.

#include <cstdlib>
#include <string>
#include <vector>

#include "anova/anova_engine.h"
#include "anova/anova_test_support.h"
#include "anova/source_options.h"
#include "comparisons/comparison_runner.h"
#include "core/scripted_prompter.h"

namespace ondrel::comparisons::testing {

using anova::testing::Col;
using anova::testing::Lines;
using anova::testing::MakeRequest;
using anova::testing::MakeTable;
using anova::testing::Nums;

// Adds a slot to line j as "Ok" of the option dialog would store it.
inline int AddSlot(anova::AnovaRequest& request, int j, anova::TestCode code,
                   Extended alpha = 0.05L, int splitPosition = 0) {
  const anova::SlotStart start = anova::BeginSlot(request, j);
  if (start.slot == 0) std::abort();
  anova::OpenSlot(request, j, start.slot);
  if (!anova::StoreSlot(request, j, start.slot, code, alpha, splitPosition).empty()) std::abort();
  return start.slot;
}

struct AnalysisRun {
  std::string report;
  std::vector<std::string> messages;  // warnings and errors shown, in order
  anova::AnovaResult result;
  // The level each option held in the run's copy of the request once it had run,
  // in the order the options ran: the level a later response starts from.
  std::vector<Extended> levelsAfter;
};

// The comparison runner, noting the level every option holds after running.
class LevelNotingRunner : public anova::PostAnalysisRunner {
 public:
  explicit LevelNotingRunner(std::vector<Extended>& levels) : levels_(levels) {}
  void RunFactorSlot(anova::PostAnalysisRequest& request) override {
    runner_.RunFactorSlot(request);
    levels_.push_back(request.option.alpha);
  }
  void RunSplitSlot(anova::PostAnalysisRequest& request) override {
    runner_.RunSplitSlot(request);
    levels_.push_back(request.option.alpha);
  }

 private:
  ComparisonRunner runner_;
  std::vector<Extended>& levels_;
};

inline AnalysisRun Analyse(const anova::AnovaRequest& request, const Table& table,
                           char decimalSeparator = ',') {
  ScriptedPrompter prompter;
  Report report;
  AnalysisRun run;
  LevelNotingRunner runner(run.levelsAfter);
  anova::AnovaRunOptions options;
  options.decimalSeparator = decimalSeparator;
  run.result = anova::RunAnova(request, table, report, prompter, &runner, options);
  run.report = report.Text();
  for (const auto& m : prompter.Messages()) {
    if (m.kind == "warning" || m.kind == "error") run.messages.push_back(m.text);
  }
  return run;
}

// The text after `key` on the first line that holds it, up to the next blank (or
// the line's end): "DMS: " gives the DMS as printed.
inline std::string ValueAfter(const std::string& report, const std::string& key,
                              std::size_t from = 0) {
  const std::size_t p = report.find(key, from);
  if (p == std::string::npos) return {};
  const std::size_t start = p + key.size();
  const std::size_t end = report.find_first_of(" \r", start);
  return report.substr(start, end - start);
}

// A general number text with "," read back as a number.
inline double ReadComma(std::string text) {
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return std::stod(text);
}

}  // namespace ondrel::comparisons::testing
