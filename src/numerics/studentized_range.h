#pragma once

#include <cstddef>
#include <vector>

#include "core/extended.h"

namespace ondrel {

// P(Q <= q) of the studentized range of r means with nu error degrees of freedom
// (the double integral of AS 190, to about 4e-11 absolute). err: 0 success, 1 for nu < 1 or r < 2;
// the result is 0 for q <= 0 or err = 1.
Extended StudentizedRangeCdf(Extended q, Extended r, Extended nu, int& err);

// The q with StudentizedRangeCdf(q; r, nu) = p (callers pass p = 1 - alpha).
// err: 0 success, 1 for nu < 1 or r < 2 (result 0), 9 when the distribution function
// faulted during the search. r = 2 is answered through apinvte; p outside (0, 1)
// throws InvalidProbabilityFault.
Extended StudentizedRangeQuantile(Extended r, Extended nu, Extended p, int& err);

// q(r; nu, p) for every r = 2..maxMeans at once (index r; 0 and 1 hold 0), as the
// SNK test needs them: much faster than maxMeans separate searches at large
// maxMeans, to the same accuracy. err as for StudentizedRangeQuantile.
std::vector<Extended> StudentizedRangeQuantiles(std::size_t maxMeans, Extended nu, Extended p,
                                                int& err);

}  // namespace ondrel
