#pragma once

// The levels of a factor (or of the split factor within one combination) with their
// counts and means, the harmonic mean of the counts, and the order by mean the
// tests work in.

#include <cstddef>
#include <vector>

#include "anova/working_data.h"
#include "comparisons/slot_context.h"
#include "core/extended.h"

namespace ondrel::comparisons {

// The levels of cells [first, last) of a cell table, taking factor position
// `factor` as the level: one SlotLevel per cell, in cell order, numbered from 1
// with cumulative counts running on from `countBefore` (the observations of the
// cells before `first`). `coding` is that factor's coding.
std::vector<SlotLevel> LevelsOfCells(const anova::CellTable& cells, std::size_t first,
                                     std::size_t last, std::size_t factor,
                                     const anova::FactorCoding& coding,
                                     std::size_t countBefore = 0);

// k / Σ 1/n_i. Throws RuntimeFault when there is no level or a level is empty.
Extended HarmonicMeanOfCounts(const std::vector<SlotLevel>& levels);

// Positions (0-based, into levels) ascending by mean; equal means keep their level
// order.
std::vector<std::size_t> OrderByMean(const std::vector<SlotLevel>& levels);

}  // namespace ondrel::comparisons
