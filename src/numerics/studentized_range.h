#pragma once

#include <cstddef>
#include <vector>

#include "core/extended.h"
#include "numerics/numerics_fault.h"

namespace ondrel {

// The most means r the distribution is computed for (see accuracy.md).
inline constexpr Extended kMaxStudentizedRangeMeans = 1e9L;
inline constexpr const char* kTooManyMeans =
    "amplitude estudentizada: o número de médias r deve estar entre 2 e 1000000000";

// P(Q <= q) of the studentized range of r means with nu error degrees of freedom
// (the double integral of AS 190, to about 4e-11 absolute); 0 for q <= 0. nu < 1,
// r < 2, r > kMaxStudentizedRangeMeans, a NaN q or an infinite r or nu throws
// DomainFault.
Extended StudentizedRangeCdf(Extended q, Extended r, Extended nu);

// The q with StudentizedRangeCdf(q; r, nu) = p (callers pass p = 1 - alpha).
// r = 2 is answered through apinvte. nu < 1, r < 2 (no critical value: callers
// that print 0 for it check first) or r > kMaxStudentizedRangeMeans throws DomainFault, p outside
// (0, 1) InvalidProbabilityFault, and a search that finds no bracket NoConvergenceFault
// ("amplitude estudentizada não calculada").
Extended StudentizedRangeQuantile(Extended r, Extended nu, Extended p);

// q(r; nu, p) for every r = 2..maxMeans at once (index r; 0 and 1 hold 0), as the
// SNK test needs them: much faster than maxMeans separate searches at large
// maxMeans, to the same accuracy. All 0 when maxMeans < 2; otherwise the faults of
// StudentizedRangeQuantile.
std::vector<Extended> StudentizedRangeQuantiles(std::size_t maxMeans, Extended nu, Extended p);

// Duncan's q(r; nu, (1 - alpha)^(r - 1)) for every r = 2..maxMeans at once (index r;
// 0 and 1 hold 0): each range at its own protection level, to the accuracy of
// StudentizedRangeQuantile. alpha outside (0, 1), or a protection that vanishes in
// double precision, throws InvalidProbabilityFault; otherwise as above.
std::vector<Extended> DuncanRangeQuantiles(std::size_t maxMeans, Extended nu, Extended alpha);

}  // namespace ondrel
