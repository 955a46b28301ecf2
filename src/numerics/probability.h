#pragma once

// Every distribution, quantile and special function of the statistics. Distribution
// functions return the lower tail P(X <= x); quantile functions take a lower-tail
// probability; the upper tails the reports print have their own functions
// (FUpperTail, TUpperTail, TTwoSidedProbability). All arithmetic is Extended.
// Errors travel one way only: a function returns its value or throws a RuntimeFault
// (numerics_fault.h); nothing is written anywhere.
#include "numerics/beta.h"
#include "numerics/chi_square.h"
#include "numerics/f_distribution.h"
#include "numerics/gamma.h"
#include "numerics/infinite_quantile.h"
#include "numerics/noncentral.h"
#include "numerics/normal.h"
#include "numerics/numerics_fault.h"
#include "numerics/student_t.h"
