#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "table/table.h"

namespace ondrel::designs {

enum class PlanKind { Completely, Blocks, Lattice };

// A drawn plan: the columns of the plan table, whole numbers, in table order
// ("Parcelas" first), the seed the randomisation was drawn with, and the model lines
// of the design for the analysis of variance (empty when the model language cannot
// state the design's analysis).
struct DesignPlan {
  PlanKind kind = PlanKind::Blocks;
  std::vector<std::string> names;
  std::vector<std::vector<std::int64_t>> columns;
  std::uint64_t seed = 0;
  std::vector<std::string> modelLines;

  std::size_t Records() const { return columns.empty() ? 0 : columns[0].size(); }
  // Number of factor columns of a DIC or DBC plan (after the replication column).
  std::size_t FactorCount() const { return names.size() < 2 ? 0 : names.size() - 2; }
};

// The plan as a data table: every column numeric, in the plan's order.
Table PlanTable(const DesignPlan& plan);

}  // namespace ondrel::designs

namespace ondrel {
class RandomSource;
}

namespace ondrel::designs {

// A seed for a new plan, drawn from `random` (seeded from the clock by its owner):
// below 10^9, so that it is short enough to copy from the field book.
std::uint64_t DrawSeed(RandomSource& random);

// A uniform integer in [0, bound), bound > 0, from the generator's raw 64-bit
// outputs by rejection. The standard fixes mt19937_64's outputs but not how a
// library's distributions use them; drawing this way, a seed printed in a field
// book draws the same plan with any compiler and library.
std::uint64_t DrawBelow(RandomSource& random, std::uint64_t bound);

}  // namespace ondrel::designs
