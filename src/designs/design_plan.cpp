#include "designs/design_plan.h"

namespace ondrel::designs {

Table PlanTable(const DesignPlan& plan) {
  Table table;
  const std::size_t n = plan.Records();
  for (std::size_t c = 0; c < plan.columns.size(); ++c) {
    std::vector<double> values(plan.columns[c].begin(), plan.columns[c].end());
    table.AddNumericColumn(plan.names[c], std::move(values), std::vector<std::uint8_t>(n, 0));
  }
  return table;
}

}  // namespace ondrel::designs

#include "core/random_source.h"

namespace ondrel::designs {

std::uint64_t DrawSeed(RandomSource& random) {
  return DrawBelow(random, 1'000'000'000);
}

std::uint64_t DrawBelow(RandomSource& random, std::uint64_t bound) {
  // Values at or above the largest multiple of bound that fits 2^64 would favour
  // the small results; they are drawn again.
  const std::uint64_t excess = (0 - bound) % bound;  // 2^64 mod bound
  std::uint64_t r = random.Engine()();
  while (r < excess) r = random.Engine()();
  return r % bound;
}

}  // namespace ondrel::designs
