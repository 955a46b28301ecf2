#pragma once

namespace ondrel {

// The program keeps two copies of the normal, t and F functions. The second one,
// used by the mean-comparison tests, Scott-Knott and the splitting of interactions,
// differs in three places:
//   - apinvte with p outside [0, 1] writes its message and returns 0 (the main
//     copy throws InvalidProbabilityFault);
//   - FCdf neither replaces f < 1e-8 by 1e-5 nor clamps its value to [0, 1];
//   - FCdfApprox does not replace f <= 0 by 1e-11.
// Functions that call these (FQuantile) pass the copy on.
enum class ProbabilityCopy { kMain, kComparisons };

}  // namespace ondrel
