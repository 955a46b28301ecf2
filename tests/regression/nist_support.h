/*
 * Reads a NIST regression file into certified values and a data table, and scores computed values
 * against them. ReadNist loads all lines, picks out the certified values and the column names in
 * one pass, then fills the table in a second. Lre turns a computed and a certified value into a
 * count of agreeing digits.
 */
#pragma once

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "table/table.h"

namespace ondrel::regression::testing {

// A NIST StRD linear regression file: certified estimates and their standard
// deviations, the residual standard deviation, and the data columns.
struct NistSet {
  // Parallel vectors in file order: entry i of both comes from the same B line.
  std::vector<double> estimate, stdError;
  double residualSd = 0;
  Table table;
};

inline NistSet ReadNist(const std::string& path) {
  std::ifstream in(path);
  NistSet set;
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::size_t dataStart = 0;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::istringstream s(lines[i]);
    std::string first;
    s >> first;
    if (first.size() >= 2 && first[0] == 'B' &&
        std::isdigit(static_cast<unsigned char>(first[1]))) {
      double e = 0, sd = 0;
      // Both numbers must parse, so a line such as "B0 + B1*x" adds nothing.
      if (s >> e >> sd) {
        set.estimate.push_back(e);
        set.stdError.push_back(sd);
      }
    } else if (first == "Standard") {
      std::string word;
      double v = 0;
      if (s >> word >> v) set.residualSd = v;
    } else if (first == "Data:") {
      std::vector<std::string> header;
      std::string w;
      while (s >> w) header.push_back(w);
      // A "Data:" line followed by a count is passed over; one followed by a name gives the
      // columns, and the rows start below it.
      if (!header.empty() && std::isalpha(static_cast<unsigned char>(header[0][0]))) {
        names = header;
        dataStart = i + 1;
      }
    }
  }
  for (const auto& n : names) set.table.AddNumericColumn(n);
  for (std::size_t i = dataStart; i < lines.size(); ++i) {
    std::istringstream s(lines[i]);
    std::vector<double> v;
    double x = 0;
    while (s >> x) v.push_back(x);
    // Blank lines and rows with too few or too many numbers are dropped.
    if (v.size() != names.size()) continue;
    const std::size_t r = set.table.AppendRecord();
    for (std::size_t c = 0; c < v.size(); ++c) set.table.SetNumber(c, r, v[c]);
  }
  return set;
}

// Log relative error, capped at 15; an exact zero is judged by the absolute error.
inline double Lre(long double computed, double certified) {
  // For example, 1.001 against 1 has a relative error of 0.001 and scores about 3.
  const long double err =
      certified == 0 ? std::fabs(computed) : std::fabs(computed - certified) / std::fabs(certified);
  if (err == 0) return 15;
  return std::min(15.0, static_cast<double>(-std::log10(err)));
}

}  // namespace ondrel::regression::testing
