#pragma once

// Small tables and the reference file of tests/data/nonparametric.
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "table/table.h"

namespace ondrel::nonparametric::test {

// A table of a text classification, an optional text block column and a numeric
// response; NaN in `y` makes a null cell, an empty class or block name too.
inline Table MakeTable(const std::vector<std::string>& cls, const std::vector<double>& y,
                       const std::vector<std::string>& blocks = {}) {
  Table t;
  t.AddTextColumn("trat");
  t.AddNumericColumn("y");
  if (!blocks.empty()) t.AddTextColumn("bloco");
  for (std::size_t r = 0; r < y.size(); ++r) {
    t.AppendRecord();
    if (!cls[r].empty()) t.SetText(0, r, cls[r]);
    if (!std::isnan(y[r])) t.SetNumber(1, r, y[r]);
    if (!blocks.empty() && !blocks[r].empty()) t.SetText(2, r, blocks[r]);
  }
  return t;
}

// reference.tsv: case -> key -> value, as make_reference.R wrote them.
using Reference = std::map<std::string, std::map<std::string, double>>;
inline Reference ReadReference() {
  Reference ref;
  std::ifstream in(std::string(ONDREL_TEST_DATA) + "/nonparametric/reference.tsv");
  std::string line;
  while (std::getline(in, line)) {
    const auto a = line.find('\t');
    const auto b = line.find('\t', a + 1);
    const auto v = ParseInvariantNumber(line.substr(b + 1));
    if (a == std::string::npos || b == std::string::npos || !v) continue;
    ref[line.substr(0, a)][line.substr(a + 1, b - a - 1)] = *v;
  }
  return ref;
}

}  // namespace ondrel::nonparametric::test
