#pragma once

#include <string>
#include <vector>

#include "table/table.h"

namespace ondrel::test {

// A table with a text classification column "trat" and a numeric response "y";
// an empty name or a NaN response leaves that cell empty.
inline Table ClassTable(const std::vector<std::string>& names, const std::vector<double>& y) {
  Table t;
  t.AddTextColumn("trat");
  t.AddNumericColumn("y");
  for (std::size_t r = 0; r < names.size(); ++r) {
    t.AppendRecord();
    if (!names[r].empty()) t.SetText(0, r, names[r]);
    if (y[r] == y[r]) t.SetNumber(1, r, y[r]);
  }
  return t;
}

}  // namespace ondrel::test
