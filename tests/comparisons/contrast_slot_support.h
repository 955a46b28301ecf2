#pragma once

// A slot context built by hand: levels with their means and counts, an error term,
// the option being run (on the model line "dose"), a report and a scripted
// prompter. Lets the contrasts and the regression on levels run without the
// analysis around them.

#include <string>
#include <vector>

#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "comparisons/slot_context.h"
#include "core/report.h"
#include "core/scripted_prompter.h"

namespace ondrel::comparisons::testing {

struct SlotFixture {
  anova::SourceOption option;  // the run's copy of the option: its terms, the level written back
  Report report;
  ScriptedPrompter prompter;
  std::vector<SlotLevel> levels;
  anova::AnovaRow error;
  Extended rh = 1;

  SlotFixture(const std::vector<double>& values, const std::vector<double>& means,
              std::size_t count, int nu, Extended qme) {
    std::size_t cumulative = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
      SlotLevel l;
      l.value.number = values[i];
      l.count = count;
      l.mean = means[i];
      l.number = i + 1;
      cumulative += count;
      l.cumulative = cumulative;
      levels.push_back(l);
    }
    rh = static_cast<Extended>(count);
    error.gl = nu;
    error.qm = qme;
    error.sq = qme * nu;
  }

  // Text levels instead of numbers.
  void MakeText(const std::vector<std::string>& labels) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
      levels[i].value.isText = true;
      levels[i].value.text = labels[i];
    }
  }

  SlotContext Context(anova::TestCode code, Extended alpha = 0.05L, bool inSplit = false,
                      int splitCode = 0, Prompter* asker = nullptr) {
    option.test = code;
    option.alpha = alpha;
    return SlotContext{.option = option,
                       .j = 1,
                       .k = 1,
                       .code = code,
                       .sourceLine = "dose",
                       .kRatio = 100,
                       .factorName = "dose",
                       .factorIsText = levels.empty() ? false : levels[0].value.isText,
                       .responseName = "y",
                       .levels = levels,
                       .rh = rh,
                       .errorTerm = error,
                       .errorName = "erro",
                       .sourceF = 0,
                       .alpha = alpha,
                       .report = report,
                       .prompter = asker != nullptr ? *asker : prompter,
                       .decimalSeparator = ',',
                       .inSplit = inSplit,
                       .splitCode = splitCode};
  }

  std::vector<std::string> Warnings() const {
    std::vector<std::string> out;
    for (const auto& m : prompter.Messages()) {
      if (m.kind == "warning" || m.kind == "error") out.push_back(m.text);
    }
    return out;
  }
};

// The report's lines, without their CR LF.
inline std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace ondrel::comparisons::testing
