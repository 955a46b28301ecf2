#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "table/table.h"

namespace ondrel::nonparametric {

// The levels of a classification (treatments or blocks): the distinct values of the
// column that an analysis takes, in ascending order (numbers by value, texts by their
// bytes), as the analysis of variance lists its levels. A number is named by its
// general number text, a text by itself; the names of numbers are written only when
// asked for, since a column of blocks may hold a hundred thousand of them.
struct LevelCoding {
  std::vector<std::int32_t> ofRecord;  // level of each record, -1 when the cell is missing
  std::vector<std::string> texts;      // the levels of a text column
  std::vector<double> numbers;         // the levels of a numeric column
  char decimalSeparator = '.';

  std::size_t Count() const { return texts.size() + numbers.size(); }
  std::string Name(std::size_t level) const;
};

// Codes column c; a null cell, or a number that is not finite, is missing.
LevelCoding CodeLevels(const Table& table, std::size_t c, char decimalSeparator);

}  // namespace ondrel::nonparametric
