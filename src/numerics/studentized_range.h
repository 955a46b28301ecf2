#pragma once

#include "core/extended.h"

namespace ondrel {

// P(Q <= q) of the studentized range of r means with nu error degrees of freedom
// (AS 190, Lund and Lund). err: 0 success, 1 for nu < 1 or r < 2; the result is 0
// for q <= 0 or err = 1.
Extended StudentizedRangeCdf(Extended q, Extended r, Extended nu, int& err);

// The q with StudentizedRangeCdf(q; r, nu) = p (callers pass p = 1 - alpha).
// err: 0 success, 1 for nu < 1 or r < 2 (result 0), 9 when the distribution function
// faulted during the search. r = 2 is answered through apinvte.
Extended StudentizedRangeQuantile(Extended r, Extended nu, Extended p, int& err);

}  // namespace ondrel
