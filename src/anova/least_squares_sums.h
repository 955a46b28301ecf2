#pragma once

// Sequential (type I) least-squares sums of squares of the model's terms, for data
// whose cells are not balanced (missing plots, unequal repetitions, empty cells).
// The fit works on the cells of all the model's factors (their counts and centred
// totals), never on the records, so its cost does not grow with the number of
// records: each term adds the span of the indicators of its level combinations,
// and its sum of squares is what that span adds to the fit of the terms above it.

#include <cstddef>
#include <vector>

#include "anova/sums_of_squares.h"
#include "anova/working_data.h"

namespace ondrel::anova {

// True when every combination of levels of the cells' factors occurs, each with the
// same number of records: the layout the marginal formulas of the table assume.
bool IsBalancedLayout(const CellTable& cells);

// Sequential sums of squares of the terms in order. cells holds every factor of the
// model; terms[t] lists the positions (into the cells' factors) of term t's factors.
// A term that adds nothing to the span of the terms above it (aliased) gets 0
// degrees of freedom and a zero sum of squares.
std::vector<SourceSums> SequentialSums(const CellTable& cells,
                                       const std::vector<std::vector<std::size_t>>& terms);

}  // namespace ondrel::anova
