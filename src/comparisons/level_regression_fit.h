#pragma once

// The fit of a regression on the level means: the k means, each counting once,
// regressed on p functions of the level value, every sum of squares multiplied by
// r_h so that it stands on the scale of the analysis of variance. The terms enter
// one at a time through the sweep, which gives every sequential reduced model and
// the sequential (type I) sums of squares with the lack of fit that remains.

#include <cstddef>
#include <vector>

#include "core/extended.h"
#include "numerics/f_distribution.h"

namespace ondrel::comparisons {

struct LevelRegressionInputs {
  std::vector<Extended> means;               // ȳ_j, level order
  std::vector<std::vector<Extended>> terms;  // terms[j][t]: term t+1 at level j
  std::size_t termCount = 0;                 // p
  Extended rh = 1;
  Extended qme = 0;
  int nu = 0;
  // The splitting of interactions takes its own copy of the F functions.
  FUpperTailFunction fUpperTail = &FUpperTail;
};

// The model of the intercept and the first i terms.
struct ReducedModel {
  std::size_t terms = 0;                // i
  std::vector<std::size_t> collinear;   // indices among 0..i flagged collinear
  std::vector<Extended> estimate;       // b_0..b_i
  std::vector<Extended> standardError;  // 1e-8 where the variance is not positive
  std::vector<Extended> t;
  std::vector<Extended> probT;   // Pr>|t|
  Extended r2 = 0;               // percent
  std::vector<Extended> fitted;  // per level
};

struct SequentialLine {
  int df = 1;  // 0 for a collinear term
  Extended ss = 0;
  Extended f = 0;
  Extended prob = 0;
};

struct LevelRegressionFit {
  Extended sourceSs = 0;                   // L_0: the source's sum of squares on the means scale
  std::vector<ReducedModel> models;        // i = 1..p
  std::vector<SequentialLine> sequential;  // term 1..p
  int estimable = 0;  // c: parameters of the full model that were not collinear
  int lackDf = 0;     // k - c (may be 0 or negative)
  Extended lackSs = 0;
  Extended lackMs = 0;
  Extended lackF = 0;
  Extended lackProb = 0;
};

// Throws RuntimeFault where the distribution functions do (no error degrees of
// freedom).
LevelRegressionFit FitLevelRegression(const LevelRegressionInputs& in);

}  // namespace ondrel::comparisons
