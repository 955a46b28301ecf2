#pragma once

// The reference values made once by tests/data/descriptive/make_reference.R (R 4.2)
// and kept in reference.txt beside it: one "name value" per line.
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/extended.h"
#include "table/table.h"
#include "table/table_io.h"

namespace ondrel::test {

inline const std::map<std::string, long double>& RReference() {
  static const std::map<std::string, long double> values = [] {
    std::map<std::string, long double> m;
    std::ifstream in(std::string(ONDREL_TEST_DATA) + "/descriptive/reference.txt");
    std::string name;
    std::string value;
    while (in >> name >> value) m[name] = std::stold(value);
    return m;
  }();
  return values;
}

inline long double R(const std::string& name) {
  const auto it = RReference().find(name);
  if (it == RReference().end()) throw std::out_of_range("no reference value " + name);
  return it->second;
}

// samples.csv: columns a, b (23 values), c (8 values, then blanks), g (B, A, ... levels).
inline const Table& Samples() {
  static const Table t = LoadTableFile(std::string(ONDREL_TEST_DATA) + "/descriptive/samples.csv");
  return t;
}

}  // namespace ondrel::test
