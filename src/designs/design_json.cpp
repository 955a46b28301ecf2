/*
 * Builds the JSON object by pairing names[c] with columns[c]; an entry that lacks its partner is
 * left out.
 */
#include "designs/design_json.h"

namespace ondrel::designs {

nlohmann::json DesignPlanJson(const DesignPlan& plan) {
  nlohmann::json columns = nlohmann::json::array();
  for (std::size_t c = 0; c < plan.names.size() && c < plan.columns.size(); ++c) {
    columns.push_back({{"name", plan.names[c]}, {"values", plan.columns[c]}});
  }
  // A kind that is neither Completely nor Lattice is written as randomized blocks.
  const char* kind = plan.kind == PlanKind::Completely ? "completely_randomized"
                     : plan.kind == PlanKind::Lattice  ? "lattice"
                                                       : "randomized_blocks";
  return {{"kind", kind},
          {"plots", plan.Records()},
          {"columns", std::move(columns)},
          {"model_lines", plan.modelLines}};
}

}  // namespace ondrel::designs
