#pragma once

// Small tables built in code, a request filled the way the dialogs fill it, and an
// independent reference computation of marginal sums of squares.

#include <map>
#include <string>
#include <vector>

#include "anova/anova_engine.h"
#include "anova/anova_request.h"
#include "anova/anova_result.h"
#include "anova/dialog_state.h"
#include "anova/model_dialog_logic.h"
#include "anova/response_choice.h"
#include "anova/source_options.h"
#include "core/scripted_prompter.h"
#include "table/table.h"

namespace ondrel::anova::testing {

// A column: its name, whether it holds text, and its cells as texts ("" = blank).
struct Col {
  std::string name;
  bool text = false;
  std::vector<std::string> cells;
};

inline Table MakeTable(const std::vector<Col>& cols) {
  Table t;
  std::size_t rows = 0;
  for (const auto& c : cols) rows = std::max(rows, c.cells.size());
  for (const auto& c : cols) {
    if (c.text) {
      t.AddTextColumn(c.name, 100);
    } else {
      t.AddNumericColumn(c.name);
    }
  }
  t.ResizeRecords(rows);
  for (std::size_t c = 0; c < cols.size(); ++c) {
    for (std::size_t r = 0; r < cols[c].cells.size(); ++r) {
      const std::string& v = cols[c].cells[r];
      if (v.empty()) {
        t.SetNull(c, r);
      } else if (cols[c].text) {
        t.SetText(c, r, v);
      } else {
        t.SetNumber(c, r, std::stod(v));
      }
    }
  }
  return t;
}

inline std::vector<std::string> Nums(const std::vector<double>& v) {
  std::vector<std::string> out;
  for (const double x : v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    out.emplace_back(buf);
  }
  return out;
}

// A request as the dialogs leave it: model closed with "Fim" (the lines parsed into
// sources), responses chosen with their transformations. The responses are taken
// as given, without the response dialog's refusals, so that the engine's own
// checks of a response can be tested.
inline AnovaRequest MakeRequest(
    const Table& table, const std::vector<std::string>& lines,
    const std::vector<std::pair<std::string, std::vector<int>>>& responses) {
  AnovaDialogState state;
  OpenModelDialog(state);
  for (std::size_t c = 0; c < table.ColumnCount(); ++c) state.fields.push_back(table.Name(c));
  state.fileName = "tabela.fdt";
  for (const auto& l : lines) AddModelLine(state, l);
  CloseModel(state);
  AnovaRequest& request = state.request;
  OpenSourceOptions(request);
  OpenResponseChoice(request);
  for (const auto& [name, codes] : responses) request.responses.push_back({name, {}});
  OpenTransformations(request);
  for (int v = 1; v <= static_cast<int>(request.responses.size()); ++v) {
    for (const int code : responses[static_cast<std::size_t>(v - 1)].second) {
      const int t = BeginTransformSlot(request, v, nullptr);
      StoreTransformSlot(request, v, t, static_cast<std::uint8_t>(code));
    }
  }
  return request;
}

// Σ T²/n − G²/N over the groups of the given columns, straight from the table in
// long double (the textbook formula; fine on the small, well-scaled test tables).
inline long double NaiveCellSs(const Table& t, const std::vector<std::size_t>& cols,
                               std::size_t y) {
  std::map<std::vector<std::string>, std::pair<long double, long double>> groups;
  long double g = 0, n = 0;
  for (std::size_t r = 0; r < t.RecordCount(); ++r) {
    std::vector<std::string> key;
    for (const std::size_t c : cols) {
      key.push_back(t.IsText(c) ? std::string(t.Text(c, r)) : std::to_string(t.Number(c, r)));
    }
    auto& [tot, cnt] = groups[key];
    tot += t.Number(y, r);
    cnt += 1;
    g += t.Number(y, r);
    n += 1;
  }
  long double ss = 0;
  for (const auto& [k, v] : groups) ss += v.first * v.first / v.second;
  return ss - g * g / n;
}

inline std::size_t NaiveCellCount(const Table& t, const std::vector<std::size_t>& cols) {
  std::map<std::vector<std::string>, int> groups;
  for (std::size_t r = 0; r < t.RecordCount(); ++r) {
    std::vector<std::string> key;
    for (const std::size_t c : cols) {
      key.push_back(t.IsText(c) ? std::string(t.Text(c, r)) : std::to_string(t.Number(c, r)));
    }
    ++groups[key];
  }
  return groups.size();
}

// Lines of a report text (split at CR LF).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t p = text.find("\r\n", start);
    if (p == std::string::npos) {
      if (start < text.size()) out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, p - start));
    start = p + 2;
  }
  return out;
}

}  // namespace ondrel::anova::testing
