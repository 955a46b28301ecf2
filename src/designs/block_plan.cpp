/*
 * Builds the plan table of a block or completely randomised design in two stages. The first fills
 * the columns in a regular order; the second computes one row permutation from shuffles at subplot
 * and whole-plot level and applies it to the columns. The second stage relies on the row layout of
 * the first: subplots of one whole plot are adjacent, and so are the whole plots of one block.
 */
#include "designs/block_plan.h"

#include <numeric>
#include <utility>

#include "designs/design_model.h"

namespace ondrel::designs {
namespace {

// An empty list gives 1, so a design without subplot factors has whole plots of a single row.
std::int64_t Product(const std::vector<FactorSpec>& factors) {
  std::int64_t p = 1;
  for (const auto& f : factors) p *= f.levels;
  return p;
}

// Forward Fisher-Yates over a[first, first + n): position i takes a uniform pick of
// the positions not yet fixed.
void Shuffle(std::vector<std::size_t>& a, std::size_t first, std::size_t n, RandomSource& random) {
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The pick may be i itself; leaving that out would make some arrangements impossible.
    const auto j = i + static_cast<std::size_t>(DrawBelow(random, n - i));
    std::swap(a[first + i], a[first + j]);
  }
}

}  // namespace

DesignPlan StandardBlockPlan(const BlockDesignRequest& request) {
  DesignPlan plan;
  plan.kind = request.layout == BlockLayout::Completely ? PlanKind::Completely : PlanKind::Blocks;
  std::vector<FactorSpec> factors = request.plotFactors;
  factors.insert(factors.end(), request.subplotFactors.begin(), request.subplotFactors.end());
  const std::int64_t t = Product(factors);
  const std::int64_t n = t * request.replications;
  plan.names.push_back("Parcelas");
  plan.names.push_back(request.layout == BlockLayout::Completely ? "Repetições" : "Blocos");
  for (const auto& f : factors) plan.names.push_back(f.name);
  plan.columns.assign(plan.names.size(), std::vector<std::int64_t>(static_cast<std::size_t>(n)));

  auto& plots = plan.columns[0];
  std::iota(plots.begin(), plots.end(), std::int64_t{1});
  auto& reps = plan.columns[1];
  for (std::int64_t r = 0; r < n; ++r) reps[static_cast<std::size_t>(r)] = r / t + 1;
  // Odometer: factor i repeats each level `stride` times, stride being the product of
  // the levels of the factors after it.
  std::int64_t stride = 1;
  for (std::size_t i = factors.size(); i-- > 0;) {
    auto& col = plan.columns[i + 2];
    const std::int64_t levels = factors[i].levels;
    for (std::int64_t r = 0; r < n; ++r) {
      // With levels 2 and 3, row r = 4 has (4 / 1) % 3 + 1 = 2 for the last factor and (4 / 3) % 2
      // + 1 = 2 for the first.
      col[static_cast<std::size_t>(r)] = (r / stride) % levels + 1;
    }
    stride *= levels;
  }
  return plan;
}

void RandomiseBlockPlan(DesignPlan& plan, const BlockDesignRequest& request, RandomSource& random) {
  const auto s = static_cast<std::size_t>(Product(request.subplotFactors));
  const auto p = static_cast<std::size_t>(Product(request.plotFactors));
  const auto reps = static_cast<std::size_t>(request.replications);
  const std::size_t wholePlots = reps * p;
  const std::size_t n = wholePlots * s;

  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (s > 1) {
    // These draws come before the whole-plot draws. Changing the order of the shuffles would give
    // another plan for the same seed.
    for (std::size_t w = 0; w < wholePlots; ++w) Shuffle(order, w * s, s, random);
  }
  std::vector<std::size_t> wholeOrder(wholePlots);
  std::iota(wholeOrder.begin(), wholeOrder.end(), std::size_t{0});
  if (request.layout == BlockLayout::Completely) {
    Shuffle(wholeOrder, 0, wholePlots, random);
  } else {
    for (std::size_t b = 0; b < reps; ++b) Shuffle(wholeOrder, b * p, p, random);
  }

  std::vector<std::size_t> source(n);
  for (std::size_t x = 0; x < wholePlots; ++x) {
    // source[r] is the standard row that moves to row r. With s = 2 and wholeOrder[0] = 3, the
    // first two rows come from order[6] and order[7], so a whole plot moves as one piece.
    for (std::size_t i = 0; i < s; ++i) source[x * s + i] = order[wholeOrder[x] * s + i];
  }
  std::vector<std::int64_t> buffer(n);
  // Every column from 1 on uses the same source, which keeps each row's replication and levels
  // together. Column 0 is skipped because plot numbers follow the final order.
  for (std::size_t c = 1; c < plan.columns.size(); ++c) {
    auto& col = plan.columns[c];
    for (std::size_t r = 0; r < n; ++r) buffer[r] = col[source[r]];
    col.swap(buffer);
  }
  auto& plots = plan.columns[0];
  std::iota(plots.begin(), plots.end(), static_cast<std::int64_t>(request.firstPlot));
}

DesignPlan DrawBlockPlan(const BlockDesignRequest& request, std::uint64_t seed) {
  DesignPlan plan = StandardBlockPlan(request);
  RandomSource random;
  random.Seed(seed);
  RandomiseBlockPlan(plan, request, random);
  plan.seed = seed;
  plan.modelLines = BlockDesignModel(request);
  return plan;
}

}  // namespace ondrel::designs
