#pragma once

// Estimation from the columns of a data table: the main parameters of a column,
// and the difference of two population means from a response column split by a
// two-level classification column.
#include <cstddef>
#include <optional>
#include <string>

#include "core/extended.h"
#include "core/prompter.h"
#include "core/report.h"
#include "core/typed_input.h"
#include "estimation/estimation_types.h"
#include "table/table.h"

namespace ondrel::estimation {

// The significance level typed in Ed_Alpha: a text that is no number, or a level
// outside (0, 1), falls back to 0.05 without a message (0 and 1 would leave an
// interval with an infinite or zero bound).
inline Extended TableAlpha(const std::string& text) {
  return ReadSignificanceLevel(text, kTableEstimationAlpha).value;
}

// "Variável classificatória " + the column's name.
std::string ClassificationLine(const std::string& columnName);

// Appends "Variável  " + the column's name and the six estimate blocks of column c
// to buffer. Empty cells are left out (the report says how many) and n counts the
// others; a column with fewer than two values, or a cell that is no number, is
// refused with a message after the "Variável" line.
void EstimateColumn(const Table& table, std::size_t c, const std::string& alphaText, Report& buffer,
                    Prompter& prompter);

// Appends "Variável  " + the response's name to buffer, writes the two levels
// ("População 1 :", "População 2 :") straight to `current` (the report window, so
// they stand ahead of the buffered lines of the same run) and appends the
// difference-of-means estimate to buffer. Records with an empty classification or
// an empty response are left out. alphaText is read as the values dialog reads its
// level (a bad level is refused with the difference's message). Numeric levels
// print with decimalSeparator.
void EstimateTwoPopulations(const Table& table, std::size_t classColumn, std::size_t response,
                            const std::string& alphaText, char decimalSeparator, Report& current,
                            Report& buffer, Prompter& prompter);

// The sample of a column: the count, mean and variance (divisor n - 1, 0 for one
// value) of its non-empty cells. A cell that is no number is refused with a
// message; a number that is not finite is left out and counted.
struct ColumnSample {
  long long n = 0;
  Extended mean = 0;
  Extended variance = 0;
  std::size_t blanks = 0;
  std::size_t notFinite = 0;
};
std::optional<ColumnSample> SummariseColumn(const Table& table, std::size_t c, Prompter& prompter);

// The two populations of the response split by the classification column k: writes
// the two "População" lines to current and returns their statistics; refusals
// (more than two levels, an empty population, a cell that is no number) are shown
// through the prompter.
std::optional<TwoSamples> SummariseTwoPopulations(const Table& table, std::size_t k,
                                                  std::size_t response, char decimalSeparator,
                                                  Report& current, Prompter& prompter);

}  // namespace ondrel::estimation
