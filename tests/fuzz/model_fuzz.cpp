// libFuzzer target of the analysis's typed inputs. The input's lines up to the
// first empty line are model lines: checked as "Fim" checks them and, when they
// pass, analysed on a small fixed table. The next line is a contrast's typed
// coefficients (separated by ";"), the line after it regression terms (separated
// by ";").
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "anova/anova_engine.h"
#include "anova/model_dialog_logic.h"
#include "anova/response_choice.h"
#include "anova/source_options.h"
#include "comparisons/contrast_entries.h"
#include "comparisons/regression_terms.h"
#include "core/prompter.h"
#include "core/report.h"
#include "table/table.h"

namespace {

using namespace ondrel;

class QuietPrompter : public Prompter {
 public:
  void Warning(const std::string&) override {}
  void Information(const std::string&) override {}
  void Error(const std::string&) override {}
  bool YesNo(const std::string&) override { return true; }
  Answer YesNoCancel(const std::string&) override { return Answer::Yes; }
  bool OkCancel(const std::string&) override { return true; }
  std::optional<std::string> InputText(const std::string&, const std::string&,
                                       const std::string& initial) override {
    return initial;
  }
  std::optional<std::vector<std::string>> InputList(const std::string&, const std::string&,
                                                    std::size_t) override {
    return std::nullopt;
  }
};

// Three crossed factors A, B, C (2 x 3 x 2, two repetitions) and a response y.
const Table& FixedTable() {
  static const Table table = [] {
    Table t;
    t.AddNumericColumn("A");
    t.AddNumericColumn("B");
    t.AddTextColumn("C", 5);
    t.AddNumericColumn("y");
    for (int r = 0; r < 24; ++r) {
      const std::size_t i = t.AppendRecord();
      t.SetNumber(0, i, r % 2);
      t.SetNumber(1, i, (r / 2) % 3);
      t.SetText(2, i, (r / 6) % 2 ? "c1" : "c2");
      t.SetNumber(3, i, 10 + (r * 7919) % 13);
    }
    return t;
  }();
  return table;
}

std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t p = s.find(sep, start);
    out.emplace_back(
        s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) return out;
    start = p + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> all = Split(in, '\n');
  std::vector<std::string> lines;
  std::size_t i = 0;
  for (; i < all.size() && !all[i].empty(); ++i) lines.push_back(all[i]);
  ++i;
  if (lines.size() <= 12) {
    const auto warnings = anova::LineCheckWarnings(lines);
    if (warnings.empty() && !anova::DuplicateWarning(lines)) {
      anova::AnovaDialogState state;
      anova::OpenModelDialog(state);
      for (const auto& l : lines) anova::AddModelLine(state, l);
      anova::CloseModel(state);
      anova::AnovaRequest& request = state.request;
      anova::OpenSourceOptions(request);
      anova::OpenResponseChoice(request);
      request.responses.push_back({"y", {}});
      anova::OpenTransformations(request);
      Report report;
      QuietPrompter prompter;
      anova::RunAnova(request, FixedTable(), report, prompter, nullptr);
    }
  }
  if (i < all.size()) {
    const auto entries = comparisons::CoefficientList(Split(all[i], ';'), 6);
    comparisons::CheckContrast(entries);
  }
  if (i + 1 < all.size()) {
    for (const auto& term : Split(all[i + 1], ';')) comparisons::TermOfText(term);
  }
  return 0;
}
