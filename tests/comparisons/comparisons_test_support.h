#pragma once

// Analyses run end to end with the comparison runner: a store filled as the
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
using anova::testing::MakeStore;
using anova::testing::MakeTable;
using anova::testing::Nums;

// Adds a slot to line j as "Ok" of the option dialog would store it.
inline int AddSlot(anova::AnovaStore& store, int j, std::uint8_t code, Extended alpha = 0.05L,
                   int splitPosition = 0) {
  const anova::SlotStart start = anova::BeginSlot(store, j);
  if (start.slot == 0) std::abort();
  anova::OpenSlot(store, j, start.slot);
  if (!anova::StoreSlot(store, j, start.slot, code, alpha, splitPosition).empty()) std::abort();
  return start.slot;
}

struct AnalysisRun {
  std::string report;
  std::vector<std::string> messages;  // warnings and errors shown, in order
};

inline AnalysisRun Analyse(anova::AnovaStore& store, const Table& table,
                           char decimalSeparator = ',') {
  ScriptedPrompter prompter;
  Report report;
  ComparisonRunner runner;
  anova::AnovaRunOptions options;
  options.decimalSeparator = decimalSeparator;
  anova::RunAnova(store, table, report, prompter, &runner, options);
  AnalysisRun run;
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
