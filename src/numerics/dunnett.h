#pragma once

#include <vector>

#include "core/extended.h"
#include "numerics/numerics_fault.h"

namespace ondrel {

// Dunnett's two-sided comparison of m treatments with a control. With
// T_i = (Y_i - Y_0) / (S sqrt(1/n_i + 1/n_0)), the T_i have the correlations
// lambda_i lambda_j, lambda_i = sqrt(n_i / (n_i + n_0)) (1/2 for equal replication).
// DunnettLambdas gives them from the counts.
std::vector<Extended> DunnettLambdas(const std::vector<Extended>& treatmentCounts,
                                     Extended controlCount);

// P(max_i |T_i| <= d) with nu error degrees of freedom (nu above 1e12 is taken as
// infinite): the double integral over s = sqrt(chi2/nu) and the control's normal
// deviate, to about 1e-12 absolute. Every lambda must lie in [0, 1) and nu be at
// least 1 (DomainFault otherwise); d <= 0 gives 0.
Extended DunnettCdf(Extended d, const std::vector<Extended>& lambdas, Extended nu);

// The d with DunnettCdf(d) = p (callers pass p = 1 - alpha); for one treatment it
// is Student's t(nu, (1 + p)/2). The faults of DunnettCdf, InvalidProbabilityFault
// for p outside (0, 1), NoConvergenceFault when no bracket is found.
Extended DunnettQuantile(const std::vector<Extended>& lambdas, Extended nu, Extended p);

}  // namespace ondrel
