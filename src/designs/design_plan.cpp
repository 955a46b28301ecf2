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
  return static_cast<std::uint64_t>(random.Below(1'000'000'000));
}

}  // namespace ondrel::designs
