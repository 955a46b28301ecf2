#pragma once

// The statistics of one contrast among level means: the estimate with positive
// and negative coefficients each scaled to a total of 1, its variance, the t and F
// tests, Scheffé's critical difference and Scheffé's exact probability.

#include <cstddef>
#include <vector>

#include "core/extended.h"
#include "numerics/f_distribution.h"

namespace ondrel::comparisons {

struct ContrastInputs {
  std::vector<Extended> coefficients;  // c_1..c_m, level i taking c_i (m <= levels)
  std::vector<Extended> means;         // level means in level order
  Extended qme = 0;                    // error mean square
  Extended rh = 1;                     // harmonic mean of the repetitions
  int nu = 0;                          // error degrees of freedom
  Extended slotAlpha = 0.05L;          // the level held in the option slot
  // The splitting of interactions takes its own copy of the F functions.
  FUpperTailFunction fUpperTail = &FUpperTail;
};

struct ContrastResult {
  Extended positiveSum = 0;    // P: Σ c_i over c_i > 0
  Extended negativeSum = 0;    // N: Σ |c_i| over c_i < 0
  Extended estimate = 0;       // Ŷ = YP/P + YN/N
  Extended variance = 0;       // V = (SP/P² + SN/N²)·QME/r_h, never negative
  Extended standardError = 0;  // √V, 1e-8 when that is 0
  Extended t = 0;
  Extended probT = 0;      // Pr>|t|
  Extended f = 0;          // t²
  Extended probF = 0;      // Pr>F
  Extended alpha = 0.05L;  // the level used
  Extended dmsScheffe = 0;
  Extended fScheffe = 0;
  Extended probScheffe = 0;
  Extended sumOfSquares = 0;  // F·QME, one degree of freedom
};

// The level a contrast uses: one above 0.5 or not above 0 becomes 0.05.
Extended ContrastAlpha(Extended slotAlpha);

// The coefficients must hold at least one positive and one negative value and no
// more values than there are means. Throws RuntimeFault where the distribution
// functions do (no error degrees of freedom, fewer than two levels).
ContrastResult ComputeContrast(const ContrastInputs& in);

}  // namespace ondrel::comparisons
