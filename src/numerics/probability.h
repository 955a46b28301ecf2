#pragma once

// Every distribution, quantile and special function of the statistics. Distribution
// functions return the lower tail P(X <= x); quantile functions take a lower-tail
// probability. All arithmetic is Extended.
#include "numerics/beta.h"
#include "numerics/chi_square.h"
#include "numerics/f_distribution.h"
#include "numerics/gamma.h"
#include "numerics/noncentral.h"
#include "numerics/normal.h"
#include "numerics/numerics_fault.h"
#include "numerics/probability_copy.h"
#include "numerics/student_t.h"
