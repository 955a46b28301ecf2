#pragma once

// Sums of squares of one model term from the cells of its factors: factors,
// interactions by inclusion-exclusion over the proper subsets, nested terms within
// the groups of their outer factors. Sources are not adjusted for one another.

#include "anova/model_language.h"
#include "anova/working_data.h"

namespace ondrel::anova {

struct SourceSums {
  Extended sq = 0;
  long long gl = 0;
};

// From the cells of the model's factors, the term's factors at `positions` among
// them (in the order of term.AllNames()): the term's cells are collapsed from them,
// with no pass over the records. Throws RuntimeFault for a term of more than
// kMaxTermFactors factors (inner factors of a nested term).
SourceSums SumsOfSquares(const CellTable& modelCells, const std::vector<std::size_t>& positions,
                         const Term& term);

// The combinations of o positions out of 0..m-1, in lexicographic order.
std::vector<std::vector<std::size_t>> Combinations(std::size_t m, std::size_t o);

}  // namespace ondrel::anova
