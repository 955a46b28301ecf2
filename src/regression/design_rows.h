#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/extended.h"
#include "regression/term_expression.h"
#include "table/table.h"

namespace ondrel::regression {

// A model term as the user typed it, with its parsed form.
struct ModelTerm {
  std::string text;
  TermExpression expression;
};

// A term value that cannot be computed (division by zero, a negative number to a
// fractional power, overflow). The message names the term and the record.
struct TermValueError {
  std::string message;
};

// Walks the records that the model can use: those whose cells are filled in every
// column the terms or the response read. For each one it passes the record's
// position (0-based) and the augmented row z = (1, term 1, ..., term p, response).
// Returns the number of records left out for an empty cell (a number that is not
// finite is empty: no fit is defined on it); a term value of filled cells that is
// not finite stops the walk and is returned as an error naming term and record.
struct RowWalk {
  std::size_t used = 0;
  std::size_t skipped = 0;
  std::size_t notFinite = 0;  // of skipped: a cell holding NaN or an infinity
  std::string error;          // empty when every term could be computed
};

// Told now and then how many records have been read of how many; returning false
// stops the walk, which then ends with kCancelledMessage as its error.
using Progress = std::function<bool(std::size_t done, std::size_t total)>;
inline constexpr const char* kCancelledMessage = "Análise cancelada.";

RowWalk WalkRows(const Table& table, const std::vector<ModelTerm>& terms, std::size_t response,
                 const std::function<void(std::size_t record, const Extended* z)>& visit,
                 const Progress& progress = {});

}  // namespace ondrel::regression
