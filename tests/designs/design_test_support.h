#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "designs/design_plan.h"
#include "designs/design_request.h"

namespace ondrel::test {

inline designs::BlockDesignRequest BlockRequest(designs::BlockLayout layout, int reps,
                                                std::vector<designs::FactorSpec> plot,
                                                std::vector<designs::FactorSpec> sub = {},
                                                int firstPlot = 1) {
  designs::BlockDesignRequest r;
  r.layout = layout;
  r.replications = reps;
  r.plotFactors = std::move(plot);
  r.subplotFactors = std::move(sub);
  r.firstPlot = firstPlot;
  return r;
}

// The record r of a plan as the tuple of its columns after "Parcelas".
inline std::vector<std::int64_t> RecordKey(const designs::DesignPlan& p, std::size_t r,
                                           std::size_t firstColumn = 1) {
  std::vector<std::int64_t> key;
  for (std::size_t c = firstColumn; c < p.columns.size(); ++c) key.push_back(p.columns[c][r]);
  return key;
}

// Pearson's statistic of observed counts against equal expected counts over
// `categories` categories (categories never observed count as 0).
inline double ChiSquareUniform(const std::map<std::vector<std::int64_t>, int>& counts,
                               std::size_t categories, int total) {
  const double expected = static_cast<double>(total) / static_cast<double>(categories);
  double x2 = 0;
  for (const auto& [key, n] : counts) x2 += (n - expected) * (n - expected) / expected;
  x2 += static_cast<double>(categories - counts.size()) * expected;
  return x2;
}

}  // namespace ondrel::test
