#pragma once

#include "core/random_source.h"
#include "designs/design_plan.h"
#include "designs/design_request.h"

namespace ondrel::designs {

// The plan in standard order, before randomisation: the replication (or block) is
// the slowest digit and the last factor the fastest; plots numbered 1..N.
DesignPlan StandardBlockPlan(const BlockDesignRequest& request);

// Randomises a standard plan in place and numbers the plots from the first plot
// number. Every shuffle is a Fisher-Yates shuffle, so each arrangement allowed by the
// design is equally likely: subplot runs inside each whole plot; then whole plots
// (plots, without subplot factors) over the whole experiment (DIC) or inside each
// block (DBC).
void RandomiseBlockPlan(DesignPlan& plan, const BlockDesignRequest& request, RandomSource& random);

// Standard plan, randomisation with a generator seeded with `seed`, model lines.
// The request must have passed the dialogs' checks.
DesignPlan DrawBlockPlan(const BlockDesignRequest& request, std::uint64_t seed);

}  // namespace ondrel::designs
